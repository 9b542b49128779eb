/*
 * Turns open receivable titles into boleto PDFs, files them in the database and reuses those
 * already filed. GerarBoleto opens the record query and walks its titles: carregarBoleto brings
 * back a stored PDF, or produzBoleto draws the number, writes the PDF and files it in one
 * transaction. The methods share the current row of Q_Impressao_Boleto_Laser and members such as
 * Banco_Correspondente and NumeroBoletoTitulo, so the row and members must be set before the
 * number is drawn. The invoices or titles of a run must already be in CLAUSULA_IN.
 * ImpressaoBoletoPelaTelaTituloReceber decides whether errors reach the caller as exceptions or
 * the clerk as dialogs.
 */
#include "receivables/U_EdocImpressaoBoleto.h"

#include <filesystem>

#include "billing/BoletoCobreBemX.h"
#include "billing/NossoNumero.h"
#include "framework/routines/Arquivos.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/TitulosBoleto.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/report/Output.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Rel_DivergenciaHomologacao.h"
#include "receivables/U_ValidacaoHomologacaoBoleto.h"

TF_eDocImpressaoBoleto* F_eDocImpressaoBoleto = nullptr;
// May be null when no console is open; the readers here test the pointer before asking which tab
// is showing.
ConsoleBoleto* ConsoleEdocBoleto = nullptr;
void reiniciaAvisoNotificacaoBoleto();

using data::Value;
namespace fs = std::filesystem;

namespace {

// The boleto record: one row per open title of a charging species of kind "CO".
const std::initializer_list<std::string> kRegistroBoleto = {
    "/*PRG# 9070*/ SELECT t.*,",
    "       CASE WHEN t.DIAS_PROTESTO > 0 THEN TO_CHAR(t.DATA_VENCIMENTO + t.DIAS_PROTESTO, 'DD/MM/YYYY') END DATA_PROTESTO,",
    "       ROUND(t.VALOR * NVL(t.DESCONTO, 0) / 100, 2) VALOR_DESCONTO,",
    "       LPAD(TO_CHAR(TRUNC(t.DATA_VENCIMENTO) - TRUNC(t.DATA_VENCIMENTO, 'YYYY') + 1), 3, '0') ||",
    "       SUBSTR(TO_CHAR(t.DATA_VENCIMENTO, 'YYYY'), 4, 1) VENCIMENTO_JULIANO,",
    "       KALDO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(t.CODIGO_BANCO, t.CODIGO_CEDENTE || t.DIGITO_CEDENTE)",
    "         CODIGO_CEDENTE_FORMATADO",
    "  FROM (",
    "SELECT DISTINCT titulo.SEQUENCIAL_TITULO_RECEBER, titulo.DATA_EMISSAO, titulo.NUMERO_TITULO_BANCO, titulo.DESCONTO,",
    "       titulo.DATA_DESCONTO, titulo.MORA_DIARIA, titulo.SEQ_CONTA_CORRESPONDENTE,",
    "       correspondente.CODIGO_BANCO BANCO_CORRESPONDENTE, titulo.SUPPLIER_CODIGO_AUTORIZACAO,",
    "       titulo.CODIGO_EMPRESA_LOCAL EMPRESA_LOCAL, NVL(titulo.SITUACAO_APROVACAO, 'A') SITUACAO_APROVACAO,",
    "       DECODE(banco.NUMERO_DOCUMENTO_BOLETO, 'P', TO_CHAR(pedido.NUMERO_PEDIDO), 'N', TO_CHAR(nota.NOTA_SAIDA),",
    "              titulo.NUMERO_TITULO) NUMERO_TITULO,",
    // the same choice through the title's relation rows
    "       DECODE(banco.NUMERO_DOCUMENTO_BOLETO,",
    "              'P', (SELECT TO_CHAR(MIN(rp.NUMERO_PEDIDO)) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER rd",
    "                      JOIN KALDO_VEN.PEDIDO rp ON rp.SEQUENCIAL_PEDIDO = rd.SEQUENCIAL_PEDIDO",
    "                     WHERE rd.SEQUENCIAL_TITULO_RECEBER = titulo.SEQUENCIAL_TITULO_RECEBER),",
    "              'N', (SELECT TO_CHAR(MIN(rn.NOTA_SAIDA)) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER rd",
    "                      JOIN KALDO_MAT.NOTA_SAIDA rn ON rn.SEQUENCIAL_NOTA_SAIDA = rd.SEQUENCIAL_NOTA_SAIDA",
    "                     WHERE rd.SEQUENCIAL_TITULO_RECEBER = titulo.SEQUENCIAL_TITULO_RECEBER),",
    "              titulo.NUMERO_TITULO) NUMERO_DOCUMENTO,",
    "       CASE WHEN :OPCAO_VALOR = 2 THEN :DATA_BASE",
    "            WHEN especie.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN titulo.DATA_VENCIMENTO_ORIGINAL",
    "            ELSE titulo.DATA_VENCIMENTO END DATA_VENCIMENTO,",
    "       TO_CHAR(CASE WHEN especie.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN titulo.DATA_VENCIMENTO_ORIGINAL",
    "                    ELSE titulo.DATA_VENCIMENTO END, 'DDMMYY') DATA_VENCIMENTO_HSBC,",
    "       NVL(CASE WHEN :OPCAO_VALOR = 0 THEN titulo.VALOR",
    "                WHEN :OPCAO_VALOR = 1 THEN KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(titulo.SEQUENCIAL_TITULO_RECEBER,",
    "                       CASE WHEN NVL(titulo.CODIGO_INDICE, 1) = 1 THEN SYSDATE ELSE :DATA_BASE END)",
    "                ELSE KALDO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(titulo.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE)",
    "           END, 0) VALOR,",
    "       cliente.RAZAO_SOCIAL, cliente.RAZAO_SOCIAL NOME_CLIENTE, cliente.ID_ENTIDADE,",
    "       REPLACE(REPLACE(REPLACE(cliente.CGC, '.', ''), '/', ''), '-', '') CNPJ_CLIENTE,",
    "       cliente.TIPO_PESSOA TIPO_INSCRICAO,",
    "       CASE WHEN TRIM(cliente.ENDERECO_COBRANCA || ' ' || cliente.NUMERO_COBRANCA) IS NOT NULL",
    "            THEN cliente.ENDERECO_COBRANCA || ' ' || cliente.NUMERO_COBRANCA",
    "            ELSE cliente.ENDERECO || ' ' || cliente.NUMERO END ENDERECO,",
    "       CASE WHEN TRIM(cliente.ENDERECO_COBRANCA || ' ' || cliente.NUMERO_COBRANCA) IS NOT NULL",
    "            THEN cliente.BAIRRO_COBRANCA ELSE cliente.BAIRRO END BAIRRO,",
    "       KALDO.SO_NUMERO(CASE WHEN TRIM(cliente.ENDERECO_COBRANCA || ' ' || cliente.NUMERO_COBRANCA) IS NOT NULL",
    "                            THEN cliente.CEP_COBRANCA ELSE cliente.CEP END) CEP,",
    "       cidade.DESCRICAO CIDADE, cidade.UF,",
    "       cliente.ENDERECO || ' ' || cliente.NUMERO || ' - ' || cliente.BAIRRO ENDERECO_BAIRRO_CLIENTE,",
    "       'CEP: ' || cliente.CEP_COBRANCA || ' - ' || cliente.CIDADE_COBRANCA CEP_CIDADE_CLIENTE,",
    "       cliente.CODIGO_CLIENTE, pedido.CODIGO_REPRESENTANTE,",
    "       cliente.CODIGO_CLIENTE || '/' || pedido.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE,",
    "       titulo.CODIGO_EMPRESA, empresa.CGC CNPJ, empresa.RAZAO_SOCIAL NOME_EMPRESA, empresa.EMAIL_FINANCEIRO,",
    "       CASE WHEN empresa_conta.CEP IS NOT NULL",
    "            THEN empresa_conta.CEP || ' ' || empresa_conta.CIDADE || ' ' || empresa_conta.UF",
    "            ELSE empresa.CEP || ' ' || empresa.CIDADE || ' ' || empresa.UF END COMPLEMENTO_CEDENTE,",
    "       nota.NOTA_SAIDA, nota.SEQUENCIAL_NOTA_SAIDA,",
    "       banco.CODIGO_BANCO, banco.NUMERO_DOCUMENTO_BOLETO,",
    "       CASE WHEN titulo.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN banco_correspondente.LOCAL_PAGAMENTO",
    "            ELSE banco.LOCAL_PAGAMENTO END LOCAL_PAGAMENTO,",
    "       especie.VALOR_MINIMO_BOLETO, especie.TAXA_ADICIONAL, especie.MULTA, especie.PERCENTUAL_MORA_DIARIA,",
    "       especie.IMPRESSAO_VENCIMENTO_FAT, especie.ID_ESPECIE_COBRANCA,",
    "       NVL(especie.NAO_EMITE_BOLETO_FATURAMENTO, 0) NAO_EMITE_BOLETO_FATURAMENTO,",
    "       NVL(especie.TIPO_IDENTIFICADOR_BOLETO, '4') TIPO_IDENTIFICADOR_BOLETO,",
    "       NVL(especie.COBRANCA_REGISTRADA, 1) COBRANCA_REGISTRADA, especie.CARTEIRA,",
    "       carteira.CARTEIRA_IMPRESSAO, carteira.ESPECIE_BOLETO, carteira.DIAS_PROTESTO,",
    "       NVL(carteira.TIPO_COBRANCA_CARTEIRA, 0) TIPO_COBRANCA_CARTEIRA,",
    "       DECODE(cliente.UTILIZA_MORA_DIARIA, 1, cliente.PERCENTUAL_MORA_DIARIA, especie.PERCENTUAL_MORA_DIARIA) / 100",
    "         MORA,",
    "       conta.NOME_CEDENTE, conta.IMPRIME_ENDERECO_CEDENTE, conta.USO_BANCO_COBRANCA, conta.IMPRIME_DIGITO_VERIFICADOR,",
    "       conta.NOSSO_NUMERO_REGRA_PADRAO, conta.ACEITE_COBRANCA, conta.CODIGO_EMPRESA_BANCO,",
    "       conta.IDENTIFICACAO_EMPRESA_COBRANCA, conta.UTILIZA_COBREBEMX, conta.LINHA_DIGITAVEL_RECIB_PAGADOR,",
    "       conta.NOME_BENEFICIARIO, conta.NOSSO_NUMERO_INI, conta.NOSSO_NUMERO_FIM, conta.PREFIXO_BOLETO,",
    "       conta.QUANTIDADE_RESTA_MSG, conta.FLAG_MENSAGEM,",
    "       conta.SEQUENCIAL_CONTA_CORRENTE SEQ_CONTA_CORRENTE_DEFAULT, conta.NUMERO_CONTA CONTA_CORRENTE_DEFAULT,",
    "       conta.DIGITO DIGITO_CONTA_CORRENTE_DEFAULT, conta.TIPO_CONTA, NVL(conta.CIP, '000') CIP,",
    "       DECODE(conta.IMPRIME_ENDERECO_CEDENTE, 1, conta.ENDERECO || ',' || conta.NUMERO_ENDERECO || ' - ' ||",
    "              conta.BAIRRO || ' - ' || conta.CIDADE || ' - ' || conta.UF || ' - CEP: ' || conta.CEP,",
    "              CASE WHEN empresa_conta.ENDERECO IS NOT NULL",
    "                   THEN empresa_conta.ENDERECO || ' ' || empresa_conta.NUMERO || ' ' || empresa_conta.BAIRRO",
    "                   ELSE empresa.ENDERECO || ' ' || empresa.NUMERO || ' ' || empresa.BAIRRO END) ENDERECO_CEDENTE,",
    "       CASE WHEN titulo.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN correspondente.IMPRIME_SACADOR_AVALISTA",
    "            ELSE conta.IMPRIME_SACADOR_AVALISTA END IMPRIME_SACADOR_AVALISTA,",
    "       CASE WHEN titulo.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN correspondente.SACADOR_AVALISTA",
    "            ELSE conta.SACADOR_AVALISTA END SACADOR_AVALISTA,",
    "       NVL(CASE WHEN titulo.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN correspondente.CPF_CNPJ_AVALISTA",
    "                ELSE conta.CPF_CNPJ_AVALISTA END, empresa.CGC) SACADOR_AVALISTA_CNPJ,",
    "       NVL(CASE WHEN titulo.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN correspondente.BOLETO_RESPONSABILIDADE",
    "                ELSE conta.BOLETO_RESPONSABILIDADE END, 'B') BOLETO_RESPONSABILIDADE,",
    "       DECODE(banco.TIPO_NUMERACAO_BOLETO, 'B', banco.CODIGO_EMPRESA_BANCO, conta.CODIGO_CEDENTE) CODIGO_CEDENTE,",
    "       DECODE(banco.TIPO_NUMERACAO_BOLETO, 'B', banco.DIGITO_EMPRESA_BANCO, conta.DIGITO_CEDENTE) DIGITO_CEDENTE,",
    "       conta_titulo.CODIGO_CONVENIO_PAGAMENTO, conta_titulo.CODIGO_OPERACAO OPERACAO_DAYCOVAL,",
    "       conta.CODIGO_CEDENTE CODIGO_CEDENTE_DAYCOVAL, conta.DIGITO_CEDENTE DIGITO_CEDENTE_DAYCOVAL,",
    "       NVL(conta.TIPO_IMPRESSAO_PLUGBOLETO, 0) TIPO_IMPRESSAO_PLUGBOLETO, titulo.ID_INTEGRACAO_PLUGBOLETO,",
    "       'Brasil' \"SacadoEnderecoPais\", cliente.NUMERO_COBRANCA ENDERECO_NUMERO_PLUGBOLETO,",
    "       NVL((SELECT SUM(TO_NUMBER(NVL(REPLACE(KALDO.RETIRA_ESPACOS(it.COMPLEMENTO), ',', '.'), '0')) *",
    "                       DECODE(ic.TIPO_MODIFICACAO, 'S', -1, 1))",
    "              FROM KALDO_FIN.INSTRUCAO_TITULO it",
    "              JOIN KALDO_FIN.INSTRUCAO_COBRANCA ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA",
    "             WHERE it.SEQUENCIAL_TITULO_RECEBER = titulo.SEQUENCIAL_TITULO_RECEBER",
    "               AND ic.CAMPO_MODIFICACAO = 'A' AND ic.TIPO_COMPLEMENTO = 'N'",
    "               AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.INSTRUCAO_BANCO ib",
    "                                WHERE ib.CODIGO_BANCO = titulo.CODIGO_BANCO AND ib.NAO_ENVIAR = 1",
    "                                  AND ib.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA)), 0)",
    "         DESCONTO_ABATIMENTO,",
    "       DECODE(banco.CODIGO_BANCO, 756, '001', KALDO_FIN.PARCELA(titulo.SEQUENCIAL_TITULO_RECEBER)) PARCELA,",
    "       ROUND(titulo.VALOR * NVL(titulo.MULTA, 0) / 100, 2) VALOR_MULTA, ' ' INSTRUCAO, ' ' OBSERVACAO_ESPECIE",
    "  FROM KALDO_FIN.TITULO_RECEBER titulo",
    "  JOIN KALDO_FIN.CLIENTE cliente ON cliente.CODIGO_CLIENTE = titulo.CODIGO_CLIENTE",
    "  JOIN KALDO_FIN.ESPECIE_COBRANCA especie ON especie.ID_ESPECIE_COBRANCA = titulo.ID_ESPECIE_COBRANCA",
    "  LEFT JOIN KALDO_FIS.EMPRESA empresa ON empresa.CODIGO_EMPRESA = titulo.CODIGO_EMPRESA",
    "  LEFT JOIN KALDO_FIN.BANCO banco ON banco.CODIGO_BANCO = titulo.CODIGO_BANCO",
    "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE conta",
    "    ON conta.SEQUENCIAL_CONTA_CORRENTE = NVL(titulo.SEQUENCIAL_CONTA_CORRENTE, banco.SEQUENCIAL_CONTA_CORRENTE)",
    "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE conta_titulo",
    "    ON conta_titulo.SEQUENCIAL_CONTA_CORRENTE = titulo.SEQUENCIAL_CONTA_CORRENTE",
    "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE correspondente",
    "    ON correspondente.SEQUENCIAL_CONTA_CORRENTE = titulo.SEQ_CONTA_CORRESPONDENTE",
    "  LEFT JOIN KALDO_FIN.BANCO banco_correspondente ON banco_correspondente.CODIGO_BANCO = correspondente.CODIGO_BANCO",
    "  LEFT JOIN KALDO_FIN.CARTEIRA carteira ON carteira.ID_CARTEIRA = especie.ID_CARTEIRA",
    // the city of the CEP of the address printed
    "  LEFT JOIN KALDO_FIN.CEP cep",
    "    ON cep.CEP = CASE WHEN TRIM(cliente.ENDERECO_COBRANCA || ' ' || cliente.NUMERO_COBRANCA) IS NOT NULL",
    "                      THEN cliente.CEP_COBRANCA ELSE cliente.CEP END",
    "  LEFT JOIN KALDO_FIN.CIDADE cidade ON cidade.ID_CIDADE = cep.CODIGO_CIDADE",
    "  LEFT JOIN KALDO_FIS.EMPRESA empresa_conta ON empresa_conta.CODIGO_EMPRESA = conta_titulo.CODIGO_EMPRESA",
    "  LEFT JOIN (SELECT rel.SEQUENCIAL_TITULO_RECEBER, MIN(ns.SEQUENCIAL_NOTA_SAIDA) SEQUENCIAL_NOTA_SAIDA",
    "               FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER rel",
    "               JOIN KALDO_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA_SAIDA = rel.SEQUENCIAL_NOTA_SAIDA",
    "                 OR (rel.SEQUENCIAL_NOTA_SAIDA IS NULL AND ns.SEQUENCIAL_PEDIDO = rel.SEQUENCIAL_PEDIDO)",
    // of an order billed more than once, the invoice of the run
    "/*CRITERIO-01(I)*/ WHERE ns.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 9) "
    "/*CRITERIO-01(F)*/",
    "              GROUP BY rel.SEQUENCIAL_TITULO_RECEBER) nota_titulo",
    "    ON nota_titulo.SEQUENCIAL_TITULO_RECEBER = titulo.SEQUENCIAL_TITULO_RECEBER",
    "  LEFT JOIN KALDO_MAT.NOTA_SAIDA nota ON nota.SEQUENCIAL_NOTA_SAIDA = nota_titulo.SEQUENCIAL_NOTA_SAIDA",
    "  LEFT JOIN KALDO_VEN.PEDIDO pedido ON pedido.SEQUENCIAL_PEDIDO = nota.SEQUENCIAL_PEDIDO",
    " WHERE titulo.DATA_BAIXA IS NULL AND especie.TIPO = 'CO'",
    "/*CRITERIO-00(I)*/ AND titulo.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 10) "
    "/*CRITERIO-00(F)*/",
    "/*CRITERIO-01(I)*/ AND titulo.SEQUENCIAL_TITULO_RECEBER IN (SELECT r9.SEQUENCIAL_TITULO_RECEBER",
    "   FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r9",
    "   JOIN KALDO_MAT.NOTA_SAIDA n9 ON n9.SEQUENCIAL_NOTA_SAIDA = r9.SEQUENCIAL_NOTA_SAIDA",
    "     OR (r9.SEQUENCIAL_NOTA_SAIDA IS NULL AND n9.SEQUENCIAL_PEDIDO = r9.SEQUENCIAL_PEDIDO)",
    "  WHERE n9.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 9)) /*CRITERIO-01(F)*/",
    ") t"};

// The boleto record of loose invoices (the e-document console's): only titles tied to an
// invoice and a bank; the client's CNPJ as stored, its billing address when it has a street,
// the title's own representative, the title company's address, and every abatement.
std::vector<std::string> RegistroBoletoAvulso() {
    // Pairs of text to find and text to put in its place, tried in this order on one line at a
    // time. A search text must therefore match a single line of kRegistroBoleto exactly: rewording
    // that line there, without the pair here, leaves the line unchanged with no error. The three
    // ENDERECO_CEDENTE pairs work together, since they take apart one CASE spread over three
    // lines. The "banco ON" ending keeps the join of banco_correspondente out of the match, so
    // that one stays a LEFT JOIN.
    const std::vector<std::pair<std::string, std::string>> trocas = {
        {"REPLACE(REPLACE(REPLACE(cliente.CGC, '.', ''), '/', ''), '-', '') CNPJ_CLIENTE", "cliente.CGC CNPJ_CLIENTE"},
        {"TRIM(cliente.ENDERECO_COBRANCA || ' ' || cliente.NUMERO_COBRANCA) IS NOT NULL", "cliente.ENDERECO_COBRANCA IS NOT NULL"},
        {"pedido.CODIGO_REPRESENTANTE", "titulo.CODIGO_REPRESENTANTE"},
        {"CASE WHEN empresa_conta.ENDERECO IS NOT NULL", ""},
        {"THEN empresa_conta.ENDERECO || ' ' || empresa_conta.NUMERO || ' ' || empresa_conta.BAIRRO", ""},
        {"ELSE empresa.ENDERECO || ' ' || empresa.NUMERO || ' ' || empresa.BAIRRO END) ENDERECO_CEDENTE",
         "empresa.ENDERECO || ' ' || empresa.NUMERO || ' ' || empresa.BAIRRO) ENDERECO_CEDENTE"},
        {"DECODE(banco.CODIGO_BANCO, 756, '001', KALDO_FIN.PARCELA(titulo.SEQUENCIAL_TITULO_RECEBER)) PARCELA",
         "KALDO_FIN.PARCELA(titulo.SEQUENCIAL_TITULO_RECEBER) PARCELA"},
        {"  LEFT JOIN KALDO_FIN.BANCO banco ON", "  JOIN KALDO_FIN.BANCO banco ON"},
        {"  LEFT JOIN (SELECT rel.SEQUENCIAL_TITULO_RECEBER", "  JOIN (SELECT rel.SEQUENCIAL_TITULO_RECEBER"},
        {"  LEFT JOIN KALDO_MAT.NOTA_SAIDA nota ON", "  JOIN KALDO_MAT.NOTA_SAIDA nota ON"},
        // the Daycoval codes come from the account's collection settings
        {"conta_titulo.CODIGO_OPERACAO OPERACAO_DAYCOVAL", "cobranca.CODIGO_OPERACAO OPERACAO_DAYCOVAL"},
        {"conta.CODIGO_CEDENTE CODIGO_CEDENTE_DAYCOVAL, conta.DIGITO_CEDENTE DIGITO_CEDENTE_DAYCOVAL",
         "cobranca.CODIGO_CEDENTE CODIGO_CEDENTE_DAYCOVAL, cobranca.DIGITO_CEDENTE DIGITO_CEDENTE_DAYCOVAL"},
        {"  LEFT JOIN KALDO_FIN.CONTA_CORRENTE conta_titulo",
         "  LEFT JOIN KALDO_FIN.PARAMETROS_COBRANCA cobranca\n"
         "    ON cobranca.SEQUENCIAL_CONTA_CORRENTE = conta.SEQUENCIAL_CONTA_CORRENTE\n"
         "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE conta_titulo"},
    };
    std::vector<std::string> linhas;
    // True while the lines of the NOT EXISTS test on INSTRUCAO_BANCO are being dropped, from the
    // line that opens it to the line that closes it.
    bool instrucaoBanco = false;
    // Taken by value because the replacements edit the line; the shared constant has to stay as it
    // is for the ordinary record.
    for (std::string l : kRegistroBoleto) {
        // the instructions a bank does not take count too
        if (l.find("AND NOT EXISTS (SELECT 1 FROM KALDO_FIN.INSTRUCAO_BANCO ib") != std::string::npos) {
            instrucaoBanco = true;
            continue;
        }
        if (instrucaoBanco) {
            if (l.find("ib.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA)), 0)") != std::string::npos) {
                // The dropped closing line ended three levels: the NOT EXISTS, the sum's subselect
                // and the NVL. With the NOT EXISTS gone, one parenthesis fewer is put back.
                linhas.push_back("              ), 0)");
                instrucaoBanco = false;
            }
            continue;
        }
        // The next search starts after the inserted text. The last pair needs this: its
        // replacement contains its own search text, so searching again from the same place would
        // never end.
        for (const auto& [de, para] : trocas)
            for (size_t p = l.find(de); p != std::string::npos; p = l.find(de, p + para.size())) l.replace(p, de.size(), para);
        linhas.push_back(l);
    }
    return linhas;
}

// Reads a null field as an empty string, so callers can trim it, compare it or join it into a
// message without testing for null first.
std::string texto(const data::Dataset& q, const char* campo) {
    const auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : f.asString();
}

// Runs a parameter query again for another title or company. It is closed before binding, so the
// rows read afterwards belong to the new values and not to the previous opening.
void reabre(data::Query& q, std::initializer_list<std::pair<const char*, Value>> binds) {
    q.close();
    for (auto& [n, v] : binds) q.paramByName(n).setValue(v);
    q.open();
}

} // namespace

// Builds the eight instruction lines stored with a boleto, each cut to 70 characters. A non-blank
// observation is split at its full stops and the instructions are then ignored; otherwise the
// instructions are taken one per line. Lines with nothing to hold stay empty. For example, "Multa
// de 2%. Juros ao dia." gives "Multa de 2%." and "Juros ao dia." followed by six empty lines.
std::array<std::string, 8> LinhasInstrucaoBoleto(const std::string& observacao,
                                                  const std::vector<std::string>& instrucoes) {
    std::array<std::string, 8> linhas;
    if (!rtl::trim(observacao).empty()) {
        std::string resto;
        // Line breaks go first, so that a sentence typed over two lines still ends at its full
        // stop and fills one instruction line.
        for (char c : observacao)
            if (c != '\r' && c != '\n') resto += c;
        for (auto& l : linhas) {
            size_t p = resto.find('.');
            if (p == std::string::npos) continue;
            // The full stop stays with its sentence. The whole sentence is removed from the rest
            // afterwards, so a sentence of 75 characters loses its last five instead of running on
            // into the next line.
            l = rtl::copy(rtl::trim(resto.substr(0, p + 1)), 1, 70);
            resto.erase(0, p + 1);
        }
    } else {
        // From the ninth instruction on, nothing is copied: the tables have eight columns,
        // LINHA_INSTRUCAO_1 to LINHA_INSTRUCAO_8.
        for (size_t i = 0; i < instrucoes.size() && i < linhas.size(); ++i) linhas[i] = rtl::copy(instrucoes[i], 1, 70);
    }
    return linhas;
}

// Creates the buttons and the queries and gives the queries their SQL; none is opened here. The
// record query is opened by abreRegistro and the parameter queries once a title is known. The
// texts and handlers are set before created() is called, because FormCreate copies the record's
// text and must find it complete.
TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(ui::Component* owner) : TFilter(owner) {
    setName("F_eDocImpressaoBoleto");
    setCaption("Detalhe Nota Faturada");
    B_OK->setVisible(false);
    B_Cancela->setVisible(false);
    B_Sair = create<ui::Button>("B_Sair", ToolBar1, "&Sair");
    B_ImpressaoLaser = create<ui::Button>("B_ImpressaoLaser", ToolBar1, "&Impressão");
    B_ImpressaoLaser->setVisible(false);

    Q_Impressao_Boleto_Laser = create<data::Query>("Q_Impressao_Boleto_Laser");
    // Some columns are worked out in the SQL itself. VENCIMENTO_JULIANO is the day of the year in
    // three digits plus the last digit of the year: 10 February 2025 is day 41, giving "0415".
    // VALOR_DESCONTO applies the percentage to the value chosen by OPCAO_VALOR: 5 percent of
    // 200.00 is 10.00. DATA_PROTESTO stays null unless the portfolio has more than zero protest
    // days.
    Q_Impressao_Boleto_Laser->sql = kRegistroBoleto;
    Q_Parametros = create<data::Query>("Q_Parametros");
    Q_Parametros->sql = {"/*PRG# 9070*/ SELECT VALOR_MINIMO_BOLETO, TAXA_ADICIONAL, DESCONTO_ABATIMENTO_BOLETO",
                         "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"};
    Q_ParametrosFinanceiro = create<data::Query>("Q_ParametrosFinanceiro");
    Q_ParametrosFinanceiro->sql = {"/*PRG# 9070*/ SELECT IMPRIME_COMPROVANTE_ENTREGA, CAMINHO_IMAGENS_COBREBEMX",
                                   "  FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"};
    Q_DadosCedente = create<data::Query>("Q_DadosCedente");
    // Under the calculation 'METODO_E' the cedente of company 1 is read from company 3 and that of
    // company 2 from company 4. Other companies, and other calculations, use the company given.
    Q_DadosCedente->sql = {
        "/*PRG# 9070*/ SELECT E.RAZAO_SOCIAL CEDENTE, E.CGC, E.ENDERECO, E.CEP, E.BAIRRO, E.CIDADE, E.UF",
        "  FROM KALDO_FIS.EMPRESA E",
        " WHERE E.CODIGO_EMPRESA = DECODE((SELECT MAX(CALCULO_FATURAMENTO) FROM KALDO.CONFIG_KALDO), 'METODO_E',",
        "                                 DECODE(:EMPRESA, 1, 3, 2, 4, :EMPRESA), :EMPRESA)"};
    Q_Observacao_Banco = create<data::Query>("Q_Observacao_Banco");
    // The account's own observation is used just when its UTILIZA_OBSERVACAO_BOLETO is 1. With
    // another value, a null, or no account found by the LEFT JOIN, the bank's observation is used
    // and GERAR_OBS_PADRAO_VARIAVEIS comes back as 0.
    Q_Observacao_Banco->sql = {
        "/*PRG# 9070*/ SELECT CASE WHEN C.UTILIZA_OBSERVACAO_BOLETO = 1 THEN C.OBSERVACAO_BOLETO",
        "                          ELSE B.OBSERVACAO_BOLETO END OBSERVACAO_BOLETO,",
        "       CASE WHEN C.UTILIZA_OBSERVACAO_BOLETO = 1 THEN NVL(C.GERAR_OBS_PADRAO_VARIAVEIS, 0) ELSE 0 END",
        "         GERAR_OBS_PADRAO_VARIAVEIS",
        "  FROM KALDO_FIN.BANCO B",
        "  LEFT JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
        " WHERE B.CODIGO_BANCO = :BANCO"};
    Q_AgenciaBoleto = create<data::Query>("Q_AgenciaBoleto");
    // Each half of the UNION ALL reads one account and leaves the other account's columns null.
    // MAX skips nulls, so the two rows fold into one holding both sets. Without a correspondent
    // account the second half finds nothing and its columns are null. Being an aggregate with no
    // GROUP BY, the query gives one row even when neither account exists. POSTO_AGENCIA is filled
    // by both halves, so the greater of the two is returned.
    Q_AgenciaBoleto->sql = {
        "/*PRG# 9070*/ SELECT MAX(CODIGO_AGENCIA_DEFAULT) CODIGO_AGENCIA_DEFAULT,",
        "       MAX(DIGITO_AGENCIA_DEFAULT) DIGITO_AGENCIA_DEFAULT, MAX(NUMERO_CONTA_DEFAULT) NUMERO_CONTA_DEFAULT,",
        "       MAX(DIGITO_CONTA_DEFAULT) DIGITO_CONTA_DEFAULT, MAX(PREFIXO_BOLETO_DEFAULT) PREFIXO_BOLETO_DEFAULT,",
        "       MAX(CODIGO_AGENCIA_CORRESPONDENTE) CODIGO_AGENCIA_CORRESPONDENTE,",
        "       MAX(DIGITO_AGENCIA_CORRESPONDENTE) DIGITO_AGENCIA_CORRESPONDENTE,",
        "       MAX(NUMERO_CONTA_CORRESPONDENTE) NUMERO_CONTA_CORRESPONDENTE,",
        "       MAX(DIGITO_CONTA_CORRESPONDENTE) DIGITO_CONTA_CORRESPONDENTE,",
        "       MAX(PREFIXO_BOLETO_CORRESPONDENTE) PREFIXO_BOLETO_CORRESPONDENTE, MAX(POSTO_AGENCIA) POSTO_AGENCIA FROM (",
        "SELECT A.CODIGO_AGENCIA CODIGO_AGENCIA_DEFAULT, A.DIGITO_AGENCIA DIGITO_AGENCIA_DEFAULT,",
        "       C.NUMERO_CONTA NUMERO_CONTA_DEFAULT, C.DIGITO DIGITO_CONTA_DEFAULT, C.PREFIXO_BOLETO PREFIXO_BOLETO_DEFAULT,",
        "       NULL CODIGO_AGENCIA_CORRESPONDENTE, NULL DIGITO_AGENCIA_CORRESPONDENTE, NULL NUMERO_CONTA_CORRESPONDENTE,",
        "       NULL DIGITO_CONTA_CORRESPONDENTE, NULL PREFIXO_BOLETO_CORRESPONDENTE, C.POSTO_AGENCIA",
        "  FROM KALDO_FIN.CONTA_CORRENTE C JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
        " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
        "UNION ALL",
        "SELECT NULL, NULL, NULL, NULL, NULL, A.CODIGO_AGENCIA, A.DIGITO_AGENCIA, C.NUMERO_CONTA, C.DIGITO,",
        "       C.PREFIXO_BOLETO, C.POSTO_AGENCIA",
        "  FROM KALDO_FIN.CONTA_CORRENTE C JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
        " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA_CORRESPONDENTE)"};

    criaDuplicata();

    B_Sair->onClick = [this] { close(); };
    B_ImpressaoLaser->onClick = [this] { B_ImpressaoLaserClick(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { ObservacaoDiasProtesto = 0; };
    created();
}

// Sets the state a run starts from and reads the settings that hold for the life of the form; a
// configuration changed later is seen by the next form created.
void TF_eDocImpressaoBoleto::FormCreate() {
    reiniciaAvisoNotificacaoBoleto();
    Empresa = 0;
    // Zero makes GravaBoletoGerado file the boleto under its title; another value makes it write
    // into that SERASA_PEFIN_ITEM row instead.
    ID_SERASA_PEFIN_ITEM = 0;
    Imprimir = 1;
    // Zero lets GerarBoleto print the collected PDFs at the end of the run; with another value
    // they are produced and filed but not printed there.
    Faturamento = 0;
    // Keeps the text as designed. abreRegistro switches criteria and appends an ORDER BY in the
    // query's own text, so each opening has to start again from this copy; otherwise a second
    // opening would carry two ORDER BY clauses.
    sql_boleto_laser = Q_Impressao_Boleto_Laser->sql.text();
    data::Strings avulso;
    for (const std::string& l : RegistroBoletoAvulso()) avulso.add(l);
    sql_boleto_avulso = avulso.text();
    Metodo_Faturamento = data::valueAsString(
        U_KALDO::detail::valor({"SELECT MAX(CALCULO_FATURAMENTO) FROM KALDO.CONFIG_KALDO"}));
    Calculo_Mora = data::valueAsString(U_KALDO::ConfigValue("calculo_mora"));
    Calculo_Multa = data::valueAsString(U_KALDO::ConfigValue("calculo_multa"));
}

// Does not return: both paths end in a throw, and callers rely on that by using the row right
// after a failed test. For the title window the text travels in the exception, so the caller can
// tie it to the title. Elsewhere the clerk sees the message first and the Abort then ends the run
// without a second one.
void TF_eDocImpressaoBoleto::falha(const std::string& t) {
    if (ImpressaoBoletoPelaTelaTituloReceber) throw rtl::Exception(t);
    ui::messageDlg(t, ui::MsgType::Error, ui::Buttons_OK);
    throw rtl::Abort();
}

// Translates the requested operation into the codes GerarBoleto takes. Viewing gives operation "I"
// and other operations give "N", the one that sends notifications for stored boletos. The origin
// is "A", selecting by invoice, except when viewing from the console's NFS-e tab, where it is "M",
// selecting by title. The run uses the title's plain value, today as base date, and stored boletos
// where they exist.
bool TF_eDocImpressaoBoleto::GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel) {
    std::string origem = "A", operacao = Operacao == opVisualizar ? "I" : "N";
    if (ConsoleEdocBoleto && ConsoleEdocBoleto->mostrando() && ConsoleEdocBoleto->abaNFSeVisivel() &&
        Operacao == opVisualizar) {
        origem = "M";
        operacao = "I";
    }
    return GerarBoleto(origem, operacao, 0, rtl::date(), "", false, Enviar, SomenteLinhaDigitavel);
}

// Opens the record for one selection. Origin "A" takes the invoices listed in CLAUSULA_IN under
// key 9, and another origin takes the titles listed there under key 10, so the caller must have
// filled the matching list. The base text is put back first, which makes repeated openings
// independent of each other.
void TF_eDocImpressaoBoleto::abreRegistro(const std::string& origem, int opcaoValor, rtl::DateTime dataBase,
                                          const std::string& ordem, bool avulso) {
    auto& q = *Q_Impressao_Boleto_Laser;
    q.close();
    q.sql.setText(avulso ? sql_boleto_avulso : sql_boleto_laser);
    // Both criteria stand active in the stored text. Switching both off before one goes on keeps
    // the unused list from narrowing the rows as well.
    U_KALDO::AtivaBlocoSQL(q, {"CRITERIO-00", "CRITERIO-01"}, false);
    U_KALDO::AtivaBlocoSQL(q, {origem == "A" ? "CRITERIO-01" : "CRITERIO-00"}, true);
    // The order goes in last because it must follow the whole statement; it names columns through
    // the alias t that closes it.
    q.sql.add(ordem);
    q.paramByName("DATA_BASE").setDateTime(dataBase);
    // Chooses the amount in the SQL: 0 is the title's value, 1 the open value and the rest the
    // value updated to DATA_BASE. With 1, the open value is taken as of SYSDATE when the title's
    // index is null or 1, and as of DATA_BASE otherwise. With 2, DATA_BASE is also printed as the
    // due date.
    q.paramByName("OPCAO_VALOR").setInteger(opcaoValor);
    q.open();
}

// The first title names the bank and account of the run.
void TF_eDocImpressaoBoleto::verificaPrimeiroTitulo(bool sempre) {
    auto& q = *Q_Impressao_Boleto_Laser;
    // Must come before the fields are read; falha throws, so the lines below run with a row
    // present.
    if (q.isEmpty()) falha("Não há boletos a serem impressos!");
    q.first();
    // A title with an authorisation code is let through without a bank or account, unless the
    // caller asks for the test regardless, as ChaveHomologacaoTitulo does.
    if (sempre || rtl::trim(texto(q, "SUPPLIER_CODIGO_AUTORIZACAO")).empty()) {
        if (q.fieldByName("CODIGO_BANCO").isNull())
            falha("O título referente a nota " + texto(q, "NOTA_SAIDA") + " não esta relacionado a nenhum banco!");
        if (q.fieldByName("CONTA_CORRENTE_DEFAULT").isNull())
            falha("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!");
    }
    // The run needs both libraries for its PDFs, so a missing one is installed here, before a
    // number is drawn. If that fails, the title window gets an exception; elsewhere the clerk is
    // told and the method goes on.
    if (!U_KALDO::DLLDisponivel("PDFSplitMerge.DLL") || !U_KALDO::DLLDisponivel("pdfkit.dll")) {
        try {
            U_KALDO::InstalaPDFSplitMerge(false);
        } catch (const std::exception&) {
            const std::string t = "É necessário Registrar as Dlls PDFSplitMerge.DLL e pdfkit.dll! Por favor, contacte o "
                                  "Setor de T.I. ";
            if (ImpressaoBoletoPelaTelaTituloReceber) throw rtl::Exception(t);
            ui::messageDlg(t, ui::MsgType::Error, ui::Buttons_OK);
        }
    }
    // Opened from the first title, and GerarBoleto calls this method once before its loop, so
    // these settings serve the whole run. The two parameter queries follow the title's company,
    // while the cedente's data follows its local company.
    reabre(*Q_ParametrosFinanceiro, {{"CODIGO_EMPRESA", q.fieldValue("CODIGO_EMPRESA")}});
    reabre(*Q_Parametros, {{"codigo_empresa", q.fieldValue("CODIGO_EMPRESA")}});
    reabre(*Q_DadosCedente, {{"EMPRESA", q.fieldValue("EMPRESA_LOCAL")}});
}

// Runs the whole job for the selected titles. For each one it checks the approval, decides whether
// the boleto is listed for printing and whether it is notified, then reuses the stored PDF or has
// one produced. An error raised by falha stops the run at that title; boletos committed for
// earlier titles stay filed. The value returned is the one left by the last step that set it,
// which is the printing when that takes place.
bool TF_eDocImpressaoBoleto::GerarBoleto(const std::string& Origem, const std::string& Operacao, int OpcaoValor,
                                         rtl::DateTime DataBase, const std::string& Justificativa, bool regerar,
                                         bool Enviar, bool SomenteLinhaDigitavel) {
    std::vector<std::string> arquivos;
    bool imprimeFinal = false, resultado = true;
    VDivergenciaHomologacao = false;
    // invoices of the e-document console's own tabs are loose ones
    const bool avulso = ConsoleEdocBoleto && ConsoleEdocBoleto->mostrando() &&
                        (ConsoleEdocBoleto->abaNFeVisivel() || ConsoleEdocBoleto->abaNFSeVisivel());
    abreRegistro(Origem, OpcaoValor, DataBase,
                 Origem == "A" ? " ORDER BY t.nota_saida, t.sequencial_titulo_receber "
                               : " ORDER BY t.sequencial_titulo_receber ",
                 avulso);
    verificaPrimeiroTitulo(false);
    auto& q = *Q_Impressao_Boleto_Laser;
    for (q.first(); !q.eof(); q.next()) {
        const double titulo = q.fieldByName("SEQUENCIAL_TITULO_RECEBER").asFloat();
        // The record turns a null approval into "A", so titles with no approval status pass.
        // Asking for just the digit line skips the test.
        if (q.fieldByName("SITUACAO_APROVACAO").asString() != "A" && !SomenteLinhaDigitavel)
            falha("Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não "
                  "autorizada!");
        bool notifica = false, lista = false;
        // The species can hold back boletos of a billing run that sends them. The title still goes
        // through the steps below, so its boleto is produced and filed, but it stays out of the
        // printing list.
        if (Origem == "A" && Enviar && q.fieldByName("NAO_EMITE_BOLETO_FATURAMENTO").asInteger() == 1) {
            // Not listed nor notified.
        } else {
            if (FEnviaBoletoApenasSeNaoExistir == 1) {
                // Asked before the title is produced: produzBoleto files a boleto of its own,
                // after which the answer would be that one exists.
                lista = !ExisteBoletoTitulo(titulo);
                imprimeFinal = lista;
            } else {
                lista = imprimeFinal = true;
            }
            notifica = Enviar;
        }
        // These three texts describe one title's account and bank, so they are emptied before the
        // next title is filled and nothing is carried over.
        V_DadosAgenciaBoleto.clear();
        V_PostoAgencia.clear();
        V_ObservacaoBoleto.clear();
        // A title with an authorisation code keeps its stored PDF even when a new one was
        // requested. If none is stored, the empty path below still leads to producing one.
        if (!rtl::trim(texto(q, "SUPPLIER_CODIGO_AUTORIZACAO")).empty()) regerar = false;

        std::string arquivo;
        if (!regerar) {
            arquivo = carregarBoleto(titulo);
            if (!arquivo.empty()) {
                // A stored boleto is not drawn again; with "N" it just goes through notification.
                // A failed notification also cancels the printing at the end.
                if (Operacao == "N") {
                    resultado = GerarNotificacaoEnvioBoleto(titulo, notifica);
                    if (!resultado) imprimeFinal = false;
                } else {
                    resultado = true;
                }
            }
        }
        // An empty path means that nothing is stored or that loading failed. The last two
        // arguments go by reference, so a failed notification inside changes this run's result and
        // its printing.
        if (regerar || arquivo.empty()) arquivo = produzBoleto(Origem, OpcaoValor, Justificativa, notifica, resultado, imprimeFinal);
        // produzBoleto returns an empty path for a title refused by the homologation check, which
        // keeps it out of the list.
        if (lista && !arquivo.empty()) arquivos.push_back(arquivo);
    }
    if (imprimeFinal && Faturamento == 0) resultado = ImprimeBoletosGerados(arquivos);
    return resultado;
}

// Produces and files one boleto for the current row. The order is fill, check, draw the number,
// write the PDF, store it, commit, warn, notify. Returns the PDF's path, or an empty string when
// the homologation check refuses the title. An exception rolls back what is still open and goes on
// to the caller.
std::string TF_eDocImpressaoBoleto::produzBoleto(const std::string& origem, int opcaoValor,
                                                 const std::string& justificativa, bool notifica, bool& resultado,
                                                 bool& imprimeFinal) {
    auto& q = *Q_Impressao_Boleto_Laser;
    const Value titulo = q.fieldValue("SEQUENCIAL_TITULO_RECEBER");
    // Both members have to be set for this row before a number is drawn, because
    // sorteiaNossoNumero picks bank and account by whether there is a correspondent.
    Codigo_Banco = q.fieldByName("CODIGO_BANCO").asFloat();
    Banco_Correspondente = q.fieldValue("BANCO_CORRESPONDENTE");
    reabre(*Q_AgenciaBoleto, {{"SEQUENCIAL_CONTA_CORRENTE", q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT")},
                              {"SEQ_CONTA_CORRESPONDENTE", q.fieldValue("SEQ_CONTA_CORRESPONDENTE")}});
    data::Database& db = data::Database::byName("Data_Base");
    // The nosso número is written together with the boleto it belongs to, or not at all. What
    // the session holds already is committed first, as drawing the number always did.
    db.commit();
    db.startTransaction();
    try {
        if (q.fieldByName("UTILIZA_COBREBEMX").asInteger() == 1) {
            // On this route the number is drawn before the fill, since the component receives it
            // in its document.
            sorteiaNossoNumero();
            // For bank 104 the first character of the number is left out before printing: "9123"
            // would become "123".
            if (static_cast<long long>(Codigo_Banco) == 104) NumeroBoletoTitulo = rtl::copy(NumeroBoletoTitulo, 2, 1000);
            ImprimeBoletoCobreBemX();
            // Comes before the Abort, which passes through the catch below: the rollback there
            // must not take back the number of a boleto already printed.
            db.commitActive();
            avisaFaixaNossoNumero();
            throw rtl::Abort();   // printed, nothing filed; the run ends here
        }
        // Empties the number of the previous title, so the fill and the check below run without
        // one; this title's number is drawn after the check has passed.
        NumeroBoletoTitulo.clear();
        PreencheBoleto(opcaoValor);
        const std::string local = rtl::copy(gbBoleto.LocalPagamento, 1, 70);
        const auto linhas = LinhasInstrucaoBoleto(observacaoTitulo_, gbBoleto.Instrucoes);

        VDivergenciaHomologacao = false;
        if (ImpressaoBoletoPelaTelaTituloReceber && homologacaoRecusa()) {
            db.commitActive();   // the check's outcome stays; no number was drawn
            return {};
        }

        // The number is put into the boleto before the PDF is exported and the digit line is asked
        // for, so the paper and the stored row carry the same one.
        sorteiaNossoNumero();
        gbBoleto.NossoNumero = NumeroBoletoTitulo;
        // The PDF: "Tit" + nosso número + document number + the date and time's digits.
        std::string carimbo;
        // Keeping just the digits gives a stamp that fits a file name: 05/03/2024 14:07:09 becomes
        // 05032024140709. In this mask nn stands for minutes, as mm is the month.
        for (char c : rtl::formatDateTime("dd/mm/yyyy hh:nn:ss", rtl::now()))
            if (c >= '0' && c <= '9') carimbo += c;
        const std::string caminho = U_KALDO::PastaTemporaria() +
                                    U_KALDO::NomeArquivoValido("Tit" + NumeroBoletoTitulo + gbBoleto.NumeroDocumento +
                                                               carimbo + ".pdf");
        report::exportPdf(gbBoleto.Documento(), caminho);
        std::string mensagem;
        // The stored message holds the instructions in full, with a line break after each, unlike
        // the eight lines cut to 70 characters.
        for (const auto& l : gbBoleto.Instrucoes) mensagem += l + "\r\n";
        // Needs the PDF already on disk, because it reads the file back from this path, and the
        // transaction still open, so that number and boleto are committed together.
        GravaBoletoGerado(caminho, origem, mensagem, local, linhas, gbBoleto.LinhaDigitavel(), justificativa,
                          q.fieldByName("VALOR").asFloat(), titulo);
        db.commitActive();
        avisaFaixaNossoNumero();
        resultado = true;
        if (origem == "A") {
            // Notification comes after the commit, so a failure here changes the result but leaves
            // the boleto filed. For origin "A" a failure also cancels the final printing; for the
            // others the result is not looked at.
            if (!GerarNotificacaoEnvioBoleto(data::valueAsFloat(titulo), notifica)) resultado = imprimeFinal = false;
        } else {
            GerarNotificacaoEnvioBoleto(data::valueAsFloat(titulo), caminho, notifica);
        }
        return caminho;
    } catch (...) {
        // Reached by dialogs ending in Abort too. Until the commit it takes back the drawn number
        // along with the boleto's row.
        db.rollbackActive();
        throw;
    }
}

// Computes the homologation key of one title without drawing a number or filing a boleto. It goes
// through the same fill as a real boleto, so the key reflects the settings that boleto would use.
// It replaces the contents of list 10 and reopens the record query, so a caller that is walking
// that query loses its place.
std::string TF_eDocImpressaoBoleto::ChaveHomologacaoTitulo(double titulo) {
    // Cleared first, so that titles left in the list by an earlier use do not enter the record.
    U_KALDO::LimpaClausulaIn(10);
    U_KALDO::InsereClausulaIn(10, Value(titulo));
    abreRegistro("M", 0, rtl::date(), " ORDER BY t.sequencial_titulo_receber ");
    // Asks for the bank and account even on a title with an authorisation code, since the key is
    // built from their data.
    verificaPrimeiroTitulo(true);
    auto& q = *Q_Impressao_Boleto_Laser;
    Codigo_Banco = q.fieldByName("CODIGO_BANCO").asFloat();
    Banco_Correspondente = q.fieldValue("BANCO_CORRESPONDENTE");
    reabre(*Q_AgenciaBoleto, {{"SEQUENCIAL_CONTA_CORRENTE", q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT")},
                              {"SEQ_CONTA_CORRESPONDENTE", q.fieldValue("SEQ_CONTA_CORRESPONDENTE")}});
    // Emptied before the fill and passed to the key after it, so the key does not include text of
    // a title handled earlier.
    V_DadosAgenciaBoleto.clear();
    V_PostoAgencia.clear();
    V_ObservacaoBoleto.clear();
    PreencheBoleto(0);
    return GerarChaveHomologacaoBoleto(q, *Q_ParametrosFinanceiro, *Q_Parametros, V_ObservacaoBoleto, V_PostoAgencia,
                                       V_DadosAgenciaBoleto);
}

// The title's nosso número drawn in the open transaction.
void TF_eDocImpressaoBoleto::sorteiaNossoNumero() {
    auto& q = *Q_Impressao_Boleto_Laser;
    NumeroBoletoTitulo = GeraNossoNumero();
    // Bank and account are switched together: with a correspondent bank both come from the
    // correspondent, and without one both come from the title's bank and default account.
    // avisaFaixaNossoNumero uses this pair later, after the commit.
    const bool correspondente = !Banco_Correspondente.isNull();
    banco_NN = correspondente ? Banco_Correspondente : q.fieldValue("CODIGO_BANCO");
    sequencial_conta = correspondente ? q.fieldValue("SEQ_CONTA_CORRESPONDENTE") : q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT");
}

// The range warning of the account the last number came from, once that number is stored
// (the warning waits for the clerk; the counter's row is free by then).
void TF_eDocImpressaoBoleto::avisaFaixaNossoNumero() { billing::AcabouFaixaNN(banco_NN, sequencial_conta); }

// The homologation check of the title; a refused title gets the error, the divergence report
// and no boleto.
bool TF_eDocImpressaoBoleto::homologacaoRecusa() {
    ValidarHomologacaoBoleto(*this);
    // With no divergences the transaction is left open, and produzBoleto goes on to draw the
    // number in it.
    if (!ContarDivergenciasHomologacao()) return false;
    // the refusal's outcome is stored before the message and the report wait for the clerk
    data::Database::byName("Data_Base").commitActive();
    ui::messageDlg("Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi alterada!",
                   ui::MsgType::Error, ui::Buttons_OK);
    auto* rel = new TF_Rel_DivergenciaHomologacao(nullptr);
    // Releases the report form when the block is left, also when printing throws.
    struct Libera {
        TF_Rel_DivergenciaHomologacao* r;
        ~Libera() { r->release(); }
    } libera{rel};
    rel->Pr_ImprimeDivergenciaHomologacao();
    // Tells the caller that the title was refused and not simply left without a path. It stays set
    // until a later boleto or run resets it.
    VDivergenciaHomologacao = true;
    return true;
}

// The accounts set to print through the CobreBemX component: the title is filled as a laser
// boleto, then its account and charging document go through the component's route (the same
// as the billed-invoice boletos') and it is printed without preview.
void TF_eDocImpressaoBoleto::ImprimeBoletoCobreBemX() {
    auto& q = *Q_Impressao_Boleto_Laser;
    // Like falha, this does not return. In the title window's mode the exception leaves the
    // rollback to produzBoleto's catch; in dialog mode the rollback is done first, so no
    // transaction is held while the message is open.
    auto recusa = [this](billing::RecusaCobreBemX r) {
        const std::string t = billing::TextoRecusaCobreBemX(r, NumeroBoletoTitulo);
        if (ImpressaoBoletoPelaTelaTituloReceber) throw rtl::Exception(t);
        // the refused boleto's number goes back before the clerk is told
        data::Database::byName("Data_Base").rollbackActive();
        ui::messageDlg(r == billing::RecusaCobreBemX::SemPastaImagens ? t + " " : t, ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    };
    // The component needs the image folder, so the run is refused before the boleto is filled. An
    // empty parameter row counts the same as a null folder, and is tested first so that no field
    // is read from an empty query.
    if (Q_ParametrosFinanceiro->isEmpty() || Q_ParametrosFinanceiro->fieldByName("CAMINHO_IMAGENS_COBREBEMX").isNull())
        recusa(billing::RecusaCobreBemX::SemPastaImagens);
    reabre(*Q_AgenciaBoleto, {{"SEQUENCIAL_CONTA_CORRENTE", q.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT")},
                              {"SEQ_CONTA_CORRESPONDENTE", q.fieldValue("SEQ_CONTA_CORRESPONDENTE")}});
    PreencheBoleto(0);   // bank, cedente, payer and the bank's observation as on any laser boleto
    if (!NumeroBoletoTitulo.empty()) rtl::strToInt64(NumeroBoletoTitulo);   // not a number: ConvertError ends the run
    billing::DocumentoCobreBemX d;
    d.nossoNumero = NumeroBoletoTitulo;
    d.observacao = observacaoTitulo_;
    d.calculoMora = Calculo_Mora;
    // Needs a parameter row, the company's setting at 1 and ObservacaoValorAbatimento at 0. The
    // test for an empty query stands first, so with no row the flag is simply false.
    d.descontoAbatimento = !Q_Parametros->isEmpty() &&
                           Q_Parametros->fieldByName("DESCONTO_ABATIMENTO_BOLETO").asInteger() == 1 &&
                           ObservacaoValorAbatimento == 0;
    // The result is compared with Nenhuma, so a refusal reason added later is treated as a refusal
    // here without changing this code.
    const auto r = billing::ImprimeCobreBemX(CobreBemX, gbBoleto, q, *Q_AgenciaBoleto, *Q_ParametrosFinanceiro, d);
    if (r != billing::RecusaCobreBemX::Nenhuma) recusa(r);
}

// Left in the open transaction: the caller commits it with the boleto.
// In the title window's batch a title gone or numbered elsewhere is an error of that title.
std::string TF_eDocImpressaoBoleto::GeraNossoNumero() {
    const U_KALDO::TituloBoleto titulo = U_KALDO::tituloBoleto(*Q_Impressao_Boleto_Laser);
    if (ImpressaoBoletoPelaTelaTituloReceber) {
        // An empty text means the title may be numbered; otherwise the text is the reason and
        // becomes the exception's message. The transaction is rolled back before the throw, so
        // what the attempt held is let go at once.
        const std::string recusa = U_KALDO::retemTitulosBoleto({titulo});
        if (!recusa.empty()) {
            data::Database::byName("Data_Base").rollbackActive();
            throw rtl::Exception(recusa);
        }
    }
    return billing::GeraNossoNumeroTitulo(titulo, false);
}

// SELECT 1 cannot give a null itself, so a null here means that no row was found. Boletos written
// into SERASA_PEFIN_ITEM are not in this table and do not count.
bool TF_eDocImpressaoBoleto::ExisteBoletoTitulo(double SequencialTitulo) {
    return !U_KALDO::detail::valor({"SELECT 1 FROM KALDO_FIN.TITULO_RECEBER_BOLETO",
                                    " WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ_BOLETO AND ROWNUM = 1"},
                                   {{"SEQ_BOLETO", Value(SequencialTitulo)}})
                .isNull();
}

// Stores the PDF and its texts in the caller's transaction, without committing. A run for a Serasa
// item updates that item's row; otherwise a new row is inserted for the title, so earlier boletos
// are kept. The digit line goes with the item in the first case and onto the title itself in the
// second.
void TF_eDocImpressaoBoleto::GravaBoletoGerado(const std::string& caminho, const std::string& origem,
                                               const std::string& mensagem, const std::string& localPagamento,
                                               const std::array<std::string, 8>& linhas, const std::string& linhaDigitavel,
                                               const std::string& justificativa, double valor, const Value& titulo) {
    const files::Bytes pdf = files::readFile(caminho);
    // Stores the file name without its folder, as the temporary folder belongs to this run;
    // carregarBoleto puts the folder in front again.
    const std::string nome = fs::path(caminho).filename().string();
    data::Query q;
    if (ID_SERASA_PEFIN_ITEM != 0) {
        q.sql = {"UPDATE KALDO_FIN.SERASA_PEFIN_ITEM SET BOLETO_IMPRESSO = :BOLETO, NOME_ARQUIVO = :NOME,",
                 "       LINHA_DIGITAVEL = :LINHA, LINHA_INSTRUCAO_1 = :L1, LINHA_INSTRUCAO_2 = :L2,",
                 "       LINHA_INSTRUCAO_3 = :L3, LINHA_INSTRUCAO_4 = :L4, LINHA_INSTRUCAO_5 = :L5,",
                 "       LINHA_INSTRUCAO_6 = :L6, LINHA_INSTRUCAO_7 = :L7, LINHA_INSTRUCAO_8 = :L8,",
                 "       LOCAL_PAGAMENTO = :LOCAL",
                 " WHERE ID_SERASA_PEFIN_ITEM = :ID"};
        q.paramByName("ID").setFloat(ID_SERASA_PEFIN_ITEM);
        // Bound in this branch because the insert has no such parameter; title, origin, value,
        // message and justification are in turn missing from the update.
        q.paramByName("LOCAL").setString(localPagamento);
    } else {
        // The creation date comes from the database clock, and carregarBoleto sorts on it to find
        // the newest boleto.
        q.sql = {"INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER,",
                 "       NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO, DATA_CRIACAO, ORIGEM, VALOR_BOLETO,",
                 "       LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2, LINHA_INSTRUCAO_3, LINHA_INSTRUCAO_4, LINHA_INSTRUCAO_5,",
                 "       LINHA_INSTRUCAO_6, LINHA_INSTRUCAO_7, LINHA_INSTRUCAO_8, MENSAGEM_COMPLETA, JUSTIFICATIVA)",
                 "VALUES (KALDO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :TITULO, :NOME, :BOLETO, USER, SYSDATE, :ORIGEM,",
                 "        :VALOR, :L1, :L2, :L3, :L4, :L5, :L6, :L7, :L8, :MENSAGEM, :JUSTIFICATIVA)"};
        q.paramByName("TITULO").setValue(titulo);
        q.paramByName("ORIGEM").setString(origem);
        q.paramByName("VALOR").setFloat(valor);
        q.paramByName("MENSAGEM").setString(mensagem);
        q.paramByName("JUSTIFICATIVA").setString(justificativa);
    }
    q.paramByName("NOME").setString(nome);
    q.paramByName("BOLETO").setBlob(pdf);
    // The parameter names count from 1 and the array from 0, so linhas[0] goes to L1 and linhas[7]
    // to L8. Both statements use these eight names.
    for (size_t i = 0; i < linhas.size(); ++i) q.paramByName("L" + std::to_string(i + 1)).setString(linhas[i]);
    if (ID_SERASA_PEFIN_ITEM != 0) q.paramByName("LINHA").setString(linhaDigitavel);
    q.execSql();
    // The title keeps the digit line of its latest boleto. A Serasa item's line stays on the item
    // and does not replace the title's.
    if (ID_SERASA_PEFIN_ITEM == 0)
        U_KALDO::detail::executa({"UPDATE KALDO_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = :LINHA",
                                  " WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO"},
                                 {{"LINHA", Value(linhaDigitavel)}, {"TITULO", titulo}});
}

// Writes the title's newest stored boleto to the temporary folder and returns its path. An empty
// string stands for no boleto and also for a failure on the way, and GerarBoleto answers both by
// producing a new one.
std::string TF_eDocImpressaoBoleto::carregarBoleto(double SequencialTitulo) {
    try {
        // Newest first, and just the first row is read. SYSDATE is precise to the second, so the
        // id decides between two boletos filed within the same second.
        auto q = U_KALDO::detail::abre({"/*PRG# 0000*/ SELECT BOLETO_IMPRESSO, NOME_ARQUIVO",
                                        "  FROM KALDO_FIN.TITULO_RECEBER_BOLETO",
                                        " WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO",
                                        " ORDER BY DATA_CRIACAO DESC, ID_TITULO_RECEBER_BOLETO DESC"},
                                       {{"TITULO", Value(SequencialTitulo)}});
        if (q->isEmpty()) return {};
        std::string nome = rtl::trim(texto(*q, "NOME_ARQUIVO"));
        // A row without a file name gets one made from the title and the current time: title 1234
        // at 05/03/2024 14:07:09 gives Tit123405032024140709.pdf.
        if (nome.empty()) {
            std::string carimbo;
            for (char c : rtl::formatDateTime("dd/mm/yyyy hh:nn:ss", rtl::now()))
                if (c >= '0' && c <= '9') carimbo += c;
            nome = "Tit" + rtl::floatToStr(SequencialTitulo) + carimbo + ".pdf";
        }
        // The stored name is data: only its last part names the file.
        nome = U_KALDO::NomeArquivoValido(fs::path(nome).filename().string());
        const std::string caminho = U_KALDO::PastaTemporaria() + nome;
        files::writeFile(caminho, q->fieldByName("BOLETO_IMPRESSO").asBlob());
        return caminho;
    } catch (const std::exception&) {
        // The error is not passed on, so a stored file that cannot be read or written does not
        // stop the run.
        return {};
    }
}

