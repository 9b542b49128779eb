/*
 * Prints boletos on pre-printed forms and records them as printed, with one shared job routine and
 * a layout function for each form. The job routine walks the caller's titles query, lets the
 * layout write each page and remembers which title got which number. Only after the set-up is
 * confirmed outside preview does it mark those titles, from a hook that runs just before output,
 * and it commits once the job has closed. The remaining functions serve the layouts with text,
 * amounts and columns, and build the titles query itself, whose first boleto number starts the
 * numbering.
 */
#include "printing/guides/U_BoletoPreImpresso.h"

#include <utility>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/TitulosBoleto.h"
#include "platform/data/Database.h"
#include "platform/data/Connection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace printing::boleto {

namespace {

// Must run before Abrir, as the page size belongs to the job. Linhas32 gives 32 lines at 8 per
// inch, a form 4 inches high; Linhas24 leaves the line pitch as the component has it.
void preparaPagina(print::MatrixPrinter& p, Pagina pagina)
{
    if (pagina == Pagina::DoChamador) return;
    p.FonteTamanhoPadrao = print::S12cpp;
    p.TamanhoQteColunas = 82;
    p.TamanhoQteLinhas = pagina == Pagina::Linhas32 ? 32 : 24;
    if (pagina == Pagina::Linhas32) p.TamanhoQteLPP = print::Oito;
}

} // namespace

void imprime(void* titulos, void* impressora, Pagina pagina, Layout layout)
{
    // Both casts are unchecked, so the argument order matters; the test below catches only null
    // addresses, before anything is opened.
    auto* q = static_cast<data::Query*>(titulos);
    auto* p = static_cast<print::MatrixPrinter*>(impressora);
    if (!q || !p) throw rtl::Exception("Títulos ou impressora dos boletos não informados.");

    // A query the caller has already opened is used as it stands, with its current rows.
    if (!q->active()) q->open();
    // The first number is read once and counted up here, since textoTitulos returns the same value
    // on each row. Starting at 501, three titles get 501, 502 and 503.
    double n = q->isEmpty() ? 0 : q->fieldByName("numero_primeiro_boleto").asFloat();
    q->first();

    preparaPagina(*p, pagina);
    p->Abrir();
    std::vector<std::pair<U_KALDO::TituloBoleto, double>> impressos;
    while (!q->eof()) {
        layout(*q, *p, n);
        impressos.push_back({U_KALDO::tituloBoleto(*q), n});
        q->next();
        n += 1;
        // Asked only when another title follows, so the job doesn't end with a blank page.
        if (!q->eof()) p->Novapagina();
    }
    bool confirmado = p->Setup();
    // A preview leaves titles unmarked, so its print button is disabled: paper printed from there
    // would bypass the marking below.
    if (p->OpcoesPreview.Preview) p->OpcoesPreview.BotaoImprimir = print::Inativo;
    bool marca = confirmado && !p->OpcoesPreview.Preview;
    if (!marca) {
        p->Fechar();
        return;
    }
    // Asked first; then the titles are held and marked right before the paper, and the marks
    // committed once it is out. A title gone or printed elsewhere meanwhile: no paper at all.
    data::Database& db = data::Database::byName("Data_Base");
    // The caller's hook is kept, run after the marks and put back on both ways out. The
    // replacement captures locals by reference and would dangle if it stayed on the component
    // after this function returns.
    auto antes = p->beforeOutput;
    p->beforeOutput = [&] {
        std::vector<U_KALDO::TituloBoleto> titulos;
        for (const auto& [t, numeroBanco] : impressos) titulos.push_back(t);
        // The whole list is held before the first mark; each title then gets the number that was
        // printed on its page.
        U_KALDO::retemTitulosBoletoOuRecusa(titulos, true);
        for (const auto& [t, numeroBanco] : impressos) U_KALDO::marcaBoletoImpresso(t, data::Value(numeroBanco), true);
        if (antes) antes();
    };
    try {
        p->Fechar();
    } catch (...) {
        // An exception from the hook or from the output itself lands here: the marks are rolled
        // back and the original exception goes on to the caller.
        p->beforeOutput = antes;
        db.rollbackActive();
        throw;
    }
    p->beforeOutput = antes;
    db.commitActive();
}

std::string campo(const data::Query& q, const char* nome)
{
    const auto& f = q.fieldByName(nome);
    return f.isNull() ? std::string() : f.asString();
}

std::string numero(double v) { return rtl::formatFixed(v, 2, true); }

std::string moeda(double v) { return rtl::formatSettings().currencyString + " " + rtl::formatFixed(v, 2, true); }

// With fim 80, "1.234,56" has 8 characters and starts at 80 - 8 + 1 = 73. An empty text gives fim
// + 1.
int terminaEm(std::string_view texto, int fim) { return fim - rtl::length(texto) + 1; }

std::string notasFiscais(const data::Query& q)
{
    data::Value cooperativa;
    try {
        cooperativa = U_KALDO::ConfigValue("CODIGO_COOPERATIVA");
    } catch (const data::DatabaseError&) {
        return {};   // an installation without the column has no cooperative
    }
    // A null, zero or negative code means no cooperative, and the observations are not queried.
    if (cooperativa.isNull() || data::valueAsFloat(cooperativa) <= 0) return {};
    auto obs = U_KALDO::detail::abre(
        {"SELECT OBSERVACAO2 FROM KALDO_FIN.TITULO_RECEBER_OBSERVACAO",
         " WHERE SEQUENCIAL_TITULO_RECEBER = :seq ORDER BY ID_TITULO_RECEBER_OBSERVACAO"},
        {{"seq", data::Value(q.fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger())}});
    if (obs->isEmpty()) return {};
    std::string texto = "Nota Fiscal: ";
    bool primeira = true;
    for (obs->first(); !obs->eof(); obs->next()) {
        // The flag decides the separator because texto already holds the prefix: rows "101" and
        // "102" give "Nota Fiscal: 101/102".
        if (!primeira) texto += "/";
        texto += obs->fieldByName("OBSERVACAO2").asString();
        primeira = false;
    }
    return texto;
}

// The text ends inside its WHERE clause, so the caller's condition must start with AND. A null
// index or index 1 leaves VALOR unchanged; another is multiplied by its value on :data_base. A
// discount of 5 on 1000.00 gives VALOR_DESCONTO 50.00. A relation row without an invoice number
// matches each invoice of its order, through the NVL.
void textoTitulos(data::Query& q)
{
    q.sql = {
        "/*PRG# 4493*/ SELECT :numero_primeiro_boleto numero_primeiro_boleto, titulo_receber.SEQUENCIAL_TITULO_RECEBER,",
        "       titulo_receber.DATA_EMISSAO, titulo_receber.NUMERO_TITULO, titulo_receber.NUMERO_TITULO_BANCO,",
        "       DECODE(especie_cobranca.IMPRESSAO_VENCIMENTO_FAT, 'O', titulo_receber.DATA_VENCIMENTO_ORIGINAL,",
        "              titulo_receber.DATA_VENCIMENTO) DATA_VENCIMENTO,",
        "       titulo_receber.VALOR * DECODE(NVL(titulo_receber.CODIGO_INDICE, 1), 1, 1,",
        "              KALDO_FIN.VALOR_INDICE(titulo_receber.CODIGO_INDICE, :data_base)) VALOR,",
        "       ROUND(titulo_receber.VALOR * NVL(titulo_receber.DESCONTO, 0) / 100, 2) VALOR_DESCONTO,",
        "       titulo_receber.DATA_DESCONTO, titulo_receber.MORA_DIARIA, nota_saida.CODIGO_EMPRESA,",
        "       empresa.CGC CNPJ, empresa.RAZAO_SOCIAL NOME_EMPRESA, cliente.RAZAO_SOCIAL,",
        "       KALDO.FORMATA_CNPJ(cliente.CGC) CNPJ_CLIENTE,",
        "       NVL(cliente.ENDERECO_COBRANCA, cliente.ENDERECO || ' ' || cliente.NUMERO) || ' - ' ||",
        "       NVL(cliente.BAIRRO_COBRANCA, cliente.BAIRRO) ENDERECO_BAIRRO_CLIENTE,",
        "       'CEP: ' || NVL(cliente.CEP_COBRANCA, cliente.CEP) || ' - ' || NVL(cliente.CIDADE_COBRANCA, cliente.CIDADE)",
        "         CEP_CIDADE_CLIENTE,",
        "       NVL(cliente.ENDERECO_COBRANCA, cliente.ENDERECO || ' ' || cliente.NUMERO) ENDERECO,",
        "       NVL(cliente.BAIRRO_COBRANCA, cliente.BAIRRO) BAIRRO, NVL(cliente.CEP_COBRANCA, cliente.CEP) CEP,",
        "       cliente.RAZAO_SOCIAL || ', ' || KALDO.FORMATA_CNPJ(cliente.CGC) NOME_CGC_CLIENTE,",
        "       cliente.CODIGO_CLIENTE || '/' || pedido.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE,",
        "       NVL(cliente.UF_COBRANCA, cliente.UF) UF, pedido.CODIGO_REPRESENTANTE, cliente.CODIGO_CLIENTE,",
        "       NVL(cliente.CIDADE_COBRANCA, cliente.CIDADE) CIDADE, especie_cobranca.VALOR_MINIMO_BOLETO,",
        "       especie_cobranca.TAXA_ADICIONAL, ' ' INSTRUCAO, ' ' OBSERVACAO_ESPECIE,",
        "       DECODE(cliente.UTILIZA_MORA_PROPRIA, 1, cliente.MORA, especie_cobranca.MORA) / 100 MORA",
        "  FROM KALDO_MAT.NOTA_SAIDA nota_saida",
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER relacionamento",
        "    ON relacionamento.SEQUENCIAL_PEDIDO = nota_saida.SEQUENCIAL_PEDIDO",
        "   AND NVL(relacionamento.SEQUENCIAL_NOTA_SAIDA, nota_saida.SEQUENCIAL_NOTA_SAIDA) = nota_saida.SEQUENCIAL_NOTA_SAIDA",
        "  JOIN KALDO_FIN.TITULO_RECEBER titulo_receber",
        "    ON titulo_receber.SEQUENCIAL_TITULO_RECEBER = relacionamento.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIN.ESPECIE_COBRANCA especie_cobranca",
        "    ON especie_cobranca.ID_ESPECIE_COBRANCA = titulo_receber.ID_ESPECIE_COBRANCA",
        "  LEFT JOIN KALDO_VEN.PEDIDO pedido ON pedido.SEQUENCIAL_PEDIDO = nota_saida.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_FIN.CLIENTE cliente ON cliente.CODIGO_CLIENTE = NVL(titulo_receber.CODIGO_CLIENTE, nota_saida.CODIGO_CLIENTE)",
        "  LEFT JOIN KALDO_FIS.EMPRESA empresa ON empresa.CODIGO_EMPRESA = titulo_receber.CODIGO_EMPRESA",
        " WHERE titulo_receber.DATA_BAIXA IS NULL AND especie_cobranca.TIPO = 'CO'",
        "   AND (:banco = 0 OR especie_cobranca.CODIGO_BANCO = :banco)"};
}

} // namespace printing::boleto
