/*
 * Builds the SQL that numbers and closes loose invoices and drives the print job that uses it. The
 * loop of imprimeNumeradas walks the header query one invoice at a time: an invoice not yet
 * printed gets a number through numera, its form is drawn by the caller's folha, and fecha then
 * closes it, while one already printed is only drawn again under its own number. A single
 * Numerador, tied to the printer, receives both writes. The header query has to supply, under
 * fixed names, the key, company, client state and number columns that these steps read.
 */
#include "printing/loose/NumeracaoAvulsa.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Database.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing::avulsa {

// Both updates run in one block, so the invoice and its receivable titles change number together.
// A title keeps what stands from its first dash on: with :nota 4567, the title 123-2 becomes
// 4567-2, while 123 becomes plain 4567, because the CASE without ELSE gives null and Oracle joins
// a null as empty text.
std::string sqlNumeracao(const std::string& comentario)
{
    return "BEGIN"
           " UPDATE " + comentario + "KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I', UF = :UF, NOTA_SAIDA = :nota"
           "  WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;"
           " UPDATE KALDO_FIN.TITULO_RECEBER"
           "    SET NUMERO_TITULO = TO_CHAR(:nota) ||"
           "        CASE WHEN INSTR(NUMERO_TITULO, '-') > 0 THEN SUBSTR(NUMERO_TITULO, INSTR(NUMERO_TITULO, '-')) END"
           "  WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER"
           "         FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida);"
           "END;";
}

// Touches the status alone; number, state and titles were already written by the numbering block
// before the form was drawn.
std::string sqlFechamento(const std::string& comentario)
{
    return "BEGIN"
           " UPDATE " + comentario + "KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;"
           "END;";
}

// An invoice with a rural property takes its address, city, postcode, state and registration from
// the property and leaves the district null; otherwise they come from ENTIDADE. The rows of
// CLAUSULA_IN with key 0 choose the invoices and must be filled beforehand. There is no ORDER BY,
// so callers can't count on a printing order.
std::string sqlCabecalhoNumerado(const std::string& colunasTotais, const std::string& colunasImpostos)
{
    std::string s =
        "SELECT NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SITUACAO,"
        " NOTA_SAIDA.CODIGO_EMPRESA, NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.DATA_SAIDA, NOTA_SAIDA.VALOR_TOTAL,";
    // The list before this point ends in a comma and the next piece starts with a column, so a
    // total added without its own trailing comma breaks the SELECT.
    s += colunasTotais;
    s +=
        " NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, NOTA_SAIDA.QUANTIDADE_VOLUMES, NOTA_SAIDA.ESPECIE_VOLUMES,"
        " NOTA_SAIDA.PLACA_VEICULO, NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES_ADICIONAIS,"
        " CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END TIPO_FRETE,"
        " ENTIDADE.NOME NOME_CLIENTE, CLIENTE.TIPO_PESSOA,"
        " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.ENDERECO || ' ' || ENTIDADE.NUMERO"
        "   ELSE PROPRIEDADE_RURAL.ENDERECO END ENDERECO_CLIENTE,"
        " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.BAIRRO END BAIRRO_CLIENTE,"
        " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ENTIDADE.CIDADE ELSE C.DESCRICAO END CIDADE_CLIENTE,"
        " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PROPRIEDADE_RURAL.CEP"
        "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.CEP END CEP_CLIENTE,"
        " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN C.UF"
        "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.UF END UF_CLIENTE,"
        " CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NOT NULL THEN PROPRIEDADE_RURAL.INSCRICAO_ESTADUAL"
        "   WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.RG_INSCRICAO END INSCRICAO_ESTADUAL_CLIENTE,"
        " CASE WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ENTIDADE.FONE END FONE_CLIENTE,"
        " CASE WHEN CONFIG_KALDO.CALCULO_FATURAMENTO IN ('METODO_C')"
        "   THEN CASE WHEN ENTIDADE.UF = 'EX' THEN NULL"
        "        ELSE REPLACE(REPLACE(REPLACE(ENTIDADE.CPF_CNPJ, '.', ''), '-', ''), '/', '') END"
        "   ELSE CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.CGC END END CGC_CLIENTE,"
        " CASE WHEN NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 'O PROPRIO'"
        "   ELSE TRANSPORTADORA.RAZAO_SOCIAL END RAZAO_SOCIAL_TRANSPORTADORA,"
        " TRANSPORTADORA.ENDERECO || ' ' || TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,"
        " TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA, TRANSPORTADORA.UF UF_TRANSPORTADORA,"
        " TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,"
        " KALDO_VEN.CODIGO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) CODIGO_NATUREZA_OPERACAO,"
        " KALDO_VEN.DESCRICAO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) DESCRICAO_NATUREZA_OPERACAO";
    // Here the list ends without a comma, which is why these columns bring a leading one and why
    // an empty argument still gives valid SQL.
    s += colunasImpostos;
    s +=
        " FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA"
        " JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE"
        " LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA"
        "   ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA"
        " JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO"
        "   ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO"
        " LEFT JOIN KALDO_AGR.PROPRIEDADE_RURAL PROPRIEDADE_RURAL"
        "   ON PROPRIEDADE_RURAL.ID_PROPRIEDADE_RURAL = NOTA_SAIDA.ID_PROPRIEDADE_RURAL"
        " LEFT JOIN KALDO_VEN.ENTIDADE ENTIDADE ON ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE"
        " LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = PROPRIEDADE_RURAL.CEP"
        " LEFT JOIN KALDO_FIN.CIDADE C ON C.ID_CIDADE = CEP.CODIGO_CIDADE"
        " CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO"
        " WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"
        "   AND NOTA_SAIDA.ORIGEM = 'M'";
    return s;
}

double numera(Numerador& numerador, ui::Component* owner, const data::Query& cab, const std::string& comentario)
{
    const data::Value empresa = cab.fieldValue("CODIGO_EMPRESA");
    const double nota = numerador.toma(empresa, true, rtl::trim(comentario));
    data::Query* b = novaConsulta(owner, "Q_Numeracao", sqlNumeracao(comentario));
    // The state stored is the one the header query worked out, from the rural property or from the
    // client, so invoice and printed form agree.
    b->paramByName("UF").setValue(cab.fieldValue("UF_CLIENTE"));
    b->paramByName("nota").setValue(data::Value(nota));
    b->paramByName("sequencial_nota_saida").setValue(cab.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    // The parameters must be bound before this call, as the query is handed over ready to run
    // along with the number, company and invoice key.
    numerador.grava({nota, empresa, cab.fieldValue("SEQUENCIAL_NOTA_SAIDA")}, *b);
    return nota;
}

void fecha(Numerador& numerador, ui::Component* owner, const data::Query& cab, const std::string& comentario)
{
    data::Query* b = novaConsulta(owner, "Q_Fechamento", sqlFechamento(comentario));
    b->paramByName("sequencial_nota_saida").setValue(cab.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    numerador.grava({cab.fieldByName("NOTA_SAIDA").asFloat(), cab.fieldValue("CODIGO_EMPRESA")}, *b);
}

// The query pointer is taken by reference so that folha, which is given only the number, can read
// the current invoice through the caller's own variable.
void imprimeNumeradas(ui::Component* owner, print::MatrixPrinter& p, data::Query*& cab,
                      const std::string& sqlCabecalho, const std::function<void(double nota)>& folha)
{
    preparaPagina(p, {.linhas = 66, .colunas = 166, .lpp = {}, .fonte = print::S12cpp, .usaGerenciador = {}});
    p.Abrir();
    if (!p.Setup()) {
        frame::abortaSilencioso();
    }
    // Opened only once the dialog has been accepted, so a cancelled job reads no invoice and takes
    // no number.
    cab = abreCabecalho(owner, sqlCabecalho);

    Numerador numerador(p);
    while (!cab->eof()) {
        const data::Query& q = *cab;
        // Asked once, before numbering, so that one answer decides both steps: an invoice is
        // closed below exactly when it was numbered in this pass.
        const bool impressa = frame::jaImpressa(q);
        const double nota = impressa ? q.fieldByName("NOTA_SAIDA").asFloat() : numera(numerador, owner, q);
        folha(nota);
        if (!impressa) fecha(numerador, owner, q);
        cab->next();
        // Breaks only between invoices; a break after the last one would feed an empty form.
        if (!cab->eof()) p.Novapagina();
    }
    cab->close();
    p.Fechar();
}

} // namespace printing::avulsa
