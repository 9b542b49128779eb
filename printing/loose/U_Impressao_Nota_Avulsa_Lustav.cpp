// Lustav loose invoices (and the newer form with the item's IPI): 68 lines at 8 lines
// per inch and 17 characters per inch, the rural property chosen in the window in place
// of the client's address, print-time numbering and continuation forms.
#include <cmath>
#include <memory>
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/data/Database.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/PostoFiscalLustav.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

using namespace avulsa;
using frame::fmt;

// Prints the selected invoices on a matrix printer by placing text at fixed rows and columns, in
// two item layouts chosen by one flag. The run first looks up the property picked in the window,
// since that decides the text of the header query and which parameters it has. Each invoice is
// then numbered if needed, its body lines are estimated, and a new Lustav prints header, first
// title, items, observations and totals. Page breaks happen inside the body through AvancaLinha,
// which relies on the counters that the main loop and the printing methods keep in step. The
// header query moves on only after the totals are printed, because they read its current row.
const char* const MOEDA = "###,###,##0.00";

// The client's columns, or (with a property) the property's, which come as bound values.
std::string sqlCabecalhoLustav(bool propriedade, bool cnpj)
{
    // Blanks a column for clients whose state is 'EX': for CLIENTE.CEP it gives DECODE(CLIENTE.UF,
    // 'EX', NULL, CLIENTE.CEP).
    auto ex = [](const std::string& coluna) { return "DECODE(CLIENTE.UF, 'EX', NULL, " + coluna + ")"; };
    // Both variants give the same column names, so the printing code does not need to know which
    // one ran. The client's name and phone stay the client's even with a property.
    std::string cliente =
        propriedade ? std::string("       :p_endereco ENDERECO_CLIENTE, :p_bairro BAIRRO_CLIENTE,\n"
                                  "       :p_inscricao INSCRICAO_ESTADUAL_CLIENTE, :p_cidade CIDADE_CLIENTE,\n"
                                  "       :p_cep CEP_CLIENTE, :p_uf UF_CLIENTE,\n")
                    : "       CLIENTE.ENDERECO || ' ' || CLIENTE.NUMERO ENDERECO_CLIENTE, CLIENTE.BAIRRO BAIRRO_CLIENTE,\n"
                      "       " + ex("CLIENTE.INSCRICAO_ESTADUAL") + " INSCRICAO_ESTADUAL_CLIENTE,\n"
                      "       CLIENTE.CIDADE CIDADE_CLIENTE, " + ex("CLIENTE.CEP") + " CEP_CLIENTE,\n"
                      "       " + ex("CLIENTE.UF") + " UF_CLIENTE,\n";
    // The property's number replaces the client's only when the caller found one; :p_cnpj exists
    // in the text only then, so binding it must follow the same condition.
    std::string cgc = cnpj ? "DECODE(CLIENTE.UF, 'EX', '', :p_cnpj)" : ex("CLIENTE.CGC");
    // The inner joins leave out an invoice without a client or an order category, while a missing
    // carrier or client type just gives empty columns.
    return "SELECT NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.CODIGO_EMPRESA, NOTA_SAIDA.NOTA_SAIDA,\n"
           "       NOTA_SAIDA.DATA_SAIDA, NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.VALOR_TOTAL,\n"
           "       NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS, NOTA_SAIDA.OBSERVACOES_CORPO,\n"
           "       NOTA_SAIDA.QUANTIDADE_VOLUMES, NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.SITUACAO,\n"
           "       CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END TIPO_FRETE,\n"
           "       NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, NOTA_SAIDA.VALOR_IPI, NOTA_SAIDA.PLACA_VEICULO,\n"
           "       CLIENTE.CODIGO_CLIENTE, CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.TIPO_PESSOA,\n" +
           cliente + "       " + cgc + " CGC_CLIENTE, " + ex("CLIENTE.FONE") + " FONE_CLIENTE,\n" +
           "       TIPO_CLIENTE.DESCRICAO RAMO_ATIVIDADE,\n"
           "       TRANSPORTADORA.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,\n"
           "       TRANSPORTADORA.ENDERECO || ' ' || TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,\n"
           "       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA, TRANSPORTADORA.UF UF_TRANSPORTADORA,\n"
           "       TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,\n"
           "       CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA,\n"
           "       KALDO_VEN.CODIGO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) CODIGO_NATUREZA_OPERACAO,\n"
           "       KALDO_VEN.DESCRICAO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) DESCRICAO_NATUREZA_OPERACAO,\n"
           "       KALDO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS,\n"
           "       KALDO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS,\n"
           "       KALDO_FIS.BASE_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS_SUBSTITUICAO,\n"
           "       KALDO_FIS.VALOR_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS_SUBSTITUICAO,\n"
           "       KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) VALOR_TOTAL_IPI\n"
           "  FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA\n"
           "  JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE\n"
           "  LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA\n"
           "         ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA\n"
           "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO\n"
           "    ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO\n"
           "  LEFT JOIN KALDO_FIN.TIPO_CLIENTE TIPO_CLIENTE\n"
           "         ON TIPO_CLIENTE.SEQUENCIAL_TIPO_CLIENTE = CLIENTE.SEQUENCIAL_TIPO_CLIENTE\n"
           " WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)";
}

// Items and ICMS observations in one result. An item has a null OBSERVACAO and its own id, an
// observation has its text and id 0, and the main loop tells them apart by that. The two halves
// must keep the same number and order of columns, so the two IPI columns of the newer form are
// added to both or to neither.
std::string sqlItensLustav(bool novo)
{
    return std::string(" SELECT NULL OBSERVACAO, I.SEQUENCIAL_ITEM_NOTA_SERVICO ID_ITEM_SAIDA_PRODUTO,\n"
                       "        I.CODIGO_SITUACAO_TRIBUTARIA, I.CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE, I.VALOR_UNITARIO,\n"
                       "        I.DESCRICAO NOME_PRODUTO, I.ICMS ALIQUOTA_ICMS,\n") +
           (novo ? "        I.IPI ALIQUOTA_IPI, I.IPI_VALOR VALOR_IPI,\n" : "") +
           "        I.VALOR_TOTAL VALOR_TOTAL_PRODUTO, I.CODIGO_PRODUTO\n"
           "   FROM KALDO_MAT.ITEM_NOTA_SERVICO I WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota\n"
           " UNION ALL\n"
           " SELECT O.OBSERVACAO, 0, NULL, NULL, 0, 0, NULL, 0,\n" +
           (novo ? "        0, 0,\n" : "") +
           "        0, NULL\n"
           "   FROM (" +
           U_KALDO::SubstituiTexto(sqlObservacoesIcms(), ":sequencial_nota", ":sequencial_nota") + ") O";
}

// Rounds to a whole number and keeps the last six digits: 1234567 gives "234567", while 42 stays
// "42" with no leading zeros.
std::string textoNumero(double n)
{
    std::string t = std::to_string(std::llround(n));
    return t.size() > 6 ? t.substr(t.size() - 6) : t;
}


// State of one invoice while it prints. The printer and the header query belong to the caller, and
// a new object per invoice starts the counters again.
struct Lustav {
    print::MatrixPrinter& p;
    const data::Query& q;
    bool novo;
    double numero = 0;
    // linha is the printer row in use and paginaLinhas the body lines used on this page.
    // itemLinhas is the invoice's estimated body lines, raised when a description wraps.
    // marcaTransporte becomes 1 after the first carried-over line and then takes one line off the
    // page's limit.
    int linha = 0, paginaLinhas = 0, itemLinhas = 0, marcaTransporte = 0;
    // orcamento counts the page breaks still allowed; transportado is the running total of the
    // items, which is not reset between pages.
    double orcamento = 0, transportado = 0;
    std::string transporte = "N";

    // Prints the header boxes at fixed positions without touching linha, so the caller has to set
    // the first body row. The flag changes just the postal code: continuation pages put a hyphen
    // after the fifth character, as in 01310-100.
    void cabecalho(bool primeira)
    {
        p.Imp(3, 104, "X");
        p.Imp(3, 130, textoNumero(numero));
        p.Imp(8, 24, frame::texto(q, "DESCRICAO_NATUREZA_OPERACAO", 25));
        p.Imp(8, 50, frame::texto(q, "CODIGO_NATUREZA_OPERACAO"));
        p.Imp(11, 24, frame::texto(q, "CODIGO_CLIENTE") + "- " + frame::texto(q, "RAZAO_SOCIAL_CLIENTE"));
        p.Imp(11, 101, frame::texto(q, "CGC_CLIENTE"));
        p.Imp(11, 126, frame::data(q, "DATA_EMISSAO"));
        p.Imp(13, 24, frame::texto(q, "ENDERECO_CLIENTE"));
        p.Imp(13, 81, frame::texto(q, "BAIRRO_CLIENTE"));
        std::string cep = frame::texto(q, "CEP_CLIENTE");
        p.Imp(13, 109, primeira ? cep : rtl::copy(cep, 1, 5) + "-" + rtl::copy(cep, 6, 3));
        // The text is split by position: "05/03/2020 14:30:00" gives the first ten characters to
        // one box and the rest to the box two rows below.
        std::string saida = frame::texto(q, "DATA_SAIDA");
        p.Imp(13, 126, rtl::copy(saida, 1, 10));
        p.Imp(15, 24, frame::texto(q, "CIDADE_CLIENTE"));
        p.Imp(15, 75, frame::texto(q, "FONE_CLIENTE"));
        p.Imp(15, 92, frame::texto(q, "UF_CLIENTE"));
        p.Imp(15, 102, frame::texto(q, "INSCRICAO_ESTADUAL_CLIENTE"));
        p.Imp(15, 126, rtl::copy(saida, 11, 20));
    }

    // Prints one title, the one that falls due first, and nothing when the invoice has none. It
    // runs after the first header only, so continuation pages do not show it.
    void vencimento()
    {
        auto v = abreLivre(" SELECT  T.SEQUENCIAL_TITULO_RECEBER,  T.NUMERO_TITULO,   T.DATA_VENCIMENTO,  T.VALOR,"
                           "   R.SEQUENCIAL_NOTA_SAIDA FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R"
                           " JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER"
                           " WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY T.DATA_VENCIMENTO  ",
                           q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        if (v->isEmpty()) return;
        std::string titulo = frame::texto(*v, "NUMERO_TITULO");
        // The part after the first hyphen is the instalment: "1234-2" gives "2", and a title
        // without a hyphen is used whole. It is joined to the number being printed, not to the one
        // stored in the title.
        std::size_t traco = titulo.find('-');
        std::string parcela = traco == std::string::npos ? titulo : titulo.substr(traco + 1);
        p.Imp(16, 45, "Titulo : " + std::to_string(std::llround(numero)) + "-" + parcela + "  VENC : " +
                          frame::data(*v, "DATA_VENCIMENTO") + " Valor : " + frame::texto(*v, "VALOR"));
    }

    // Fills the totals and carrier boxes of a page that continues on another form, since the real
    // values are printed just on the last one. It must run before Novapagina, while that page is
    // still current.
    void asteriscos()
    {
        for (int c : {24, 52, 72, 94, 115}) p.Imp(41, c, "******");
        for (int c : {24, 52, 94, 115}) p.Imp(43, c, "******");
        // The namespace is spelled out because this method has the same name and would hide the
        // helper that takes the list of positions.
        avulsa::asteriscos(p, {{46, 24, 16}, {46, 95, 3}, {46, 114, 8}, {48, 24, 16}, {48, 81, 7},
                               {48, 114, 9}, {50, 30, 3}, {50, 46, 5}});
        p.Imp(50, 64, "DIVERSAS");
        for (int c : {83, 102, 119}) p.Imp(50, c, "*******");
        p.Imp(53, 78, linhaPostoFiscalLustav());
        p.Imp(64, 124, textoNumero(numero));
    }

    void AvancaLinha()
    {
        // The second test keeps an invoice of up to 14 body lines on one form. After a carry the
        // limit is 13, because the DE TRANSPORTE line takes a place that paginaLinhas does not
        // count.
        if (paginaLinhas >= 14 - marcaTransporte && itemLinhas > 14) {
            transporte = "S";
            ++linha;
            p.Imp(linha, 32, "A TRANSPORTAR....    " + fmt("##,###,##0.00", transportado));
            if (orcamento != 0) {
                asteriscos();
                p.Novapagina();
                cabecalho(false);
                // One row above the first page's start, because the carried-over line comes first
                // and then moves linha to 19.
                linha = 18;
                orcamento -= 1;
                paginaLinhas = 0;
            }
        }
        if (transporte == "S" && transportado != 0) {
            p.Imp(linha, 32, "DE TRANSPORTE .....  " + fmt(MOEDA, transportado));
            marcaTransporte = 1;
            transporte = "N";
            ++linha;
        }
    }

    // Right-aligns the rate in largura characters: 12 in width 5 gives two blanks and "12%". A
    // null rate formats zero with the given mask, so each layout chooses how that looks.
    static std::string percentual(const data::Field& f, int largura, const char* nulo)
    {
        return Rotinas::PadLeftSpaces(f.isNull() ? fmt(nulo, 0) : fmt("0", f.asFloat()) + "%", largura);
    }

    // Prints one item and leaves linha on the last row of its description; the caller makes the
    // final step down.
    void item(const data::Query& i)
    {
        p.Imp(linha, 24, Rotinas::PadLeftSpaces(frame::texto(i, "CODIGO_PRODUTO"), 7));
        // The two forms have different columns. The IPI fields are read only in the newer layout,
        // because the query selects them only for it.
        if (!novo) {
            p.Imp(linha, 89, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            p.Imp(linha, 93, frame::texto(i, "CODIGO_UNIDADE_MEDIDA"));
            p.Imp(linha, 95, Rotinas::PadLeftSpaces(fmt(",0.00", i.fieldByName("QUANTIDADE").asFloat()), 10));
            p.Imp(linha, 105, Rotinas::PadLeftSpaces(fmt("#,##0.00####", i.fieldByName("VALOR_UNITARIO").asFloat()), 12));
            p.Imp(linha, 120, Rotinas::PadLeftSpaces(fmt(MOEDA, i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat()), 11));
            p.Imp(linha, 133, percentual(i.fieldByName("ALIQUOTA_ICMS"), 5, "###%"));
        } else {
            p.Imp(linha, 80, frame::texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
            p.Imp(linha, 88, frame::texto(i, "CODIGO_UNIDADE_MEDIDA"));
            p.Imp(linha, 88, Rotinas::PadLeftSpaces(fmt(",0.00", i.fieldByName("QUANTIDADE").asFloat()), 10));
            p.Imp(linha, 96, Rotinas::PadLeftSpaces(fmt("#,##0.00####", i.fieldByName("VALOR_UNITARIO").asFloat()), 12));
            p.Imp(linha, 111, Rotinas::PadLeftSpaces(fmt(MOEDA, i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat()), 11));
            p.Imp(linha, 123, percentual(i.fieldByName("ALIQUOTA_ICMS"), 3, "##%"));
            p.Imp(linha, 127, percentual(i.fieldByName("ALIQUOTA_IPI"), 3, "##%"));
            p.Imp(linha, 129, Rotinas::PadLeftSpaces(fmt("###,##0.00", i.fieldByName("VALOR_IPI").asFloat()), 9));
        }
        // Added before the description is wrapped: a wrapped line can break the page, and the
        // carried total then already includes this item, whose value has been printed.
        transportado += i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat();
        std::string d = U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(frame::texto(i, "NOME_PRODUTO")));
        p.Imp(linha, 33, pedaco(d, 1, 40));
        // At most five pieces of 40 characters, so text after character 200 is not printed. A
        // description of 95 characters takes three lines, starting at characters 1, 41 and 81.
        // Each extra line raises all three counters before AvancaLinha, so a piece that does not
        // fit goes to the next form.
        for (int k = 1; k < 5 && rtl::length(d) > 40 * k; ++k) {
            ++linha;
            ++paginaLinhas;
            ++itemLinhas;
            AvancaLinha();
            p.Imp(linha, 33, pedaco(d, 40 * k + 1, 40));
        }
    }

    void observacao(const std::string& o)
    {
        // Leaves an empty row before the observation. The main loop has already counted one line
        // for this record, which covers that row, and each piece of text counts its own.
        ++linha;
        auto uma = [&](const std::string& t) {
            ++paginaLinhas;
            AvancaLinha();
            p.ImpF(linha, 24, t, {print::comp17});
            ++linha;
        };
        // The main loop uses the same limit of 55 when it estimates the lines, so the two must
        // change together. The second piece takes up to 100 characters, and text after character
        // 155 is not printed.
        if (rtl::length(o) > 55) {
            uma(pedaco(o, 1, 55));
            uma(pedaco(o, 56, 100));
        } else {
            uma(o);
        }
    }

    // Prints the notes and the real totals on the invoice's last form. Every position is fixed, so
    // it does not depend on where the body ended.
    void rodape()
    {
        std::string o = U_KALDO::TextoEmLinhaUnica(frame::texto(q, "OBSERVACOES_CORPO"));
        for (int k = 0; k < 4; ++k) p.Imp(35 + k, 33, pedaco(o, 80 * k + 1, 80));
        auto valor = [&](const char* campo, int largura) {
            return Rotinas::PadLeftSpaces(fmt(MOEDA, q.fieldByName(campo).asFloat()), largura);
        };
        p.Imp(41, 24, valor("BASE_ICMS", 15));
        p.Imp(41, 41, valor("IMPOSTO_ICMS", 15));
        p.Imp(41, 72, valor("BASE_ICMS_SUBSTITUICAO", 15));
        p.Imp(41, 102, valor("IMPOSTO_ICMS_SUBSTITUICAO", 15));
        p.Imp(41, 105, valor("TOTAL_PRODUTOS", 21));
        p.Imp(43, 24, valor("FRETE", 15));
        p.Imp(43, 52, "0,00");
        p.Imp(43, 94, valor("VALOR_IPI", 12));
        p.Imp(43, 105, valor("VALOR_TOTAL", 21));
        p.Imp(46, 24, frame::texto(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
        p.Imp(46, 91, frame::texto(q, "TIPO_FRETE"));
        p.Imp(46, 95, frame::texto(q, "PLACA_VEICULO"));
        p.Imp(46, 109, frame::texto(q, "UF_TRANSPORTADORA"));
        p.Imp(46, 114, frame::texto(q, "CGC_TRANSPORTADORA"));
        p.Imp(48, 24, frame::texto(q, "ENDERECO_TRANSPORTADORA"));
        p.Imp(48, 81, frame::texto(q, "CIDADE_TRANSPORTADORA"));
        p.Imp(48, 114, frame::texto(q, "INSCRICAO_ESTADUAL_TRANSP"));
        p.Imp(50, 30, frame::texto(q, "QUANTIDADE_VOLUMES"));
        p.Imp(50, 46, frame::texto(q, "ESPECIE_VOLUMES"));
        p.Imp(50, 64, "DIVERSAS");
        p.Imp(50, 102, Rotinas::PadLeftSpaces(fmt("#,##0.000", q.fieldByName("PESO_BRUTO").asFloat()), 9));
        p.Imp(50, 119, Rotinas::PadLeftSpaces(fmt("#,##0.000", q.fieldByName("PESO_LIQUIDO").asFloat()), 9));
        p.Imp(53, 78, linhaPostoFiscalLustav());
        p.Imp(64, 124, textoNumero(numero));
    }
};

// The invoice printed with its number, the client's state and its titles, in the run's transaction.
void marcaLustav(Numerador& numerador, ui::Component* owner, const data::Query& q, double numero)
{
    // The fragment ends in a comma because it is one more assignment inside the SET list of the
    // shared update.
    auto* b = novaConsulta(owner, "Q_Marca", sqlMarcacaoNumerada("UF = :UF, "));
    b->paramByName("nota").setInteger(std::llround(numero));
    b->paramByName("empresa").setInteger(data::valueAsInteger(q.fieldValue("CODIGO_EMPRESA")));
    b->paramByName("sequencial_nota_saida").setInteger(data::valueAsInteger(q.fieldValue("SEQUENCIAL_NOTA_SAIDA")));
    // This is the state as printed: the property's when one was chosen, and empty for a client
    // whose state is 'EX'.
    b->paramByName("UF").setString(frame::texto(q, "UF_CLIENTE"));
    numerador.grava({numero, q.fieldValue("CODIGO_EMPRESA"), q.fieldValue("SEQUENCIAL_NOTA_SAIDA")}, *b);
}

// Runs the whole job for both forms. The printer must not be null, as it is dereferenced at once.
void imprime(ui::Component* owner, print::MatrixPrinter* printer, bool novo)
{
    auto& p = *printer;
    JanelaNotaAvulsa* janela = janelaDe(owner);
    data::Value id = janela ? janela->propriedadeRural : data::Value();
    // A missing district, city or state comes back as a dot, and the state registration falls back
    // to the producer's.
    auto* prop = novaConsulta(owner, "Q_Propriedade",
                              "select p.endereco, nvl(p.bairro,'.') bairro, "
                              "NVL(p.inscricao_estadual,p.inscricao_produtor) inscricao_produtor, "
                              "       nvl(p.cidade,'.') cidade, p.cep, nvl(p.uf,'.') uf, p.cnpj "
                              "  from kaldo_coop.propriedade_rural p where p.id_propriedade_rural  = :propriedade");
    // With no window or no property chosen, 0 is searched for, and an empty result means the
    // client's own address is used.
    prop->paramByName("propriedade").setInteger(id.isNull() ? 0 : data::valueAsInteger(id));
    prop->open();
    const bool comPropriedade = !prop->isEmpty();
    const bool comCnpj = comPropriedade && !prop->fieldByName("cnpj").asString().empty();
    auto* q = novaConsulta(owner, "Q_Nota", sqlCabecalhoLustav(comPropriedade, comCnpj));
    // These parameters exist in the query text only when a property was found, so the bindings
    // follow the same two conditions that built it.
    if (comPropriedade) {
        q->paramByName("p_endereco").setString(prop->fieldByName("endereco").asString());
        q->paramByName("p_bairro").setString(prop->fieldByName("bairro").asString());
        q->paramByName("p_inscricao").setString(prop->fieldByName("inscricao_produtor").asString());
        q->paramByName("p_cidade").setString(prop->fieldByName("cidade").asString());
        q->paramByName("p_cep").setString(prop->fieldByName("cep").asString());
        q->paramByName("p_uf").setString(prop->fieldByName("uf").asString());
        if (comCnpj) q->paramByName("p_cnpj").setString(prop->fieldByName("cnpj").asString());
    }
    q->open();
    q->first();
    // The width is at least 137 because the rate at column 133 is five characters wide and ends
    // there.
    preparaPagina(p, {68, std::max(p.TamanhoQteColunas, 137), print::Oito, print::S17cpp, std::nullopt});
    p.Abrir();
    Numerador numerador(p);
    double numero = 0;
    try {
        while (!q->eof()) {
            // Numbered, marked and committed before its forms print: the number on the forms is
            // the invoice's even when printing them fails.
            bool numerar = numeraNaImpressao();
            // With print-time numbering, an invoice already printed keeps its stored number and
            // any other takes a new one. Without it, numero is not read from the invoice.
            bool novoNumero = numerar && !frame::jaImpressa(*q);
            if (numerar && !novoNumero) numero = q->fieldByName("NOTA_SAIDA").asFloat();
            if (novoNumero) {
                numero = numerador.toma(q->fieldValue("CODIGO_EMPRESA"), true);
                marcaLustav(numerador, owner, *q, numero);
                numerador.confirma();
            }
            Lustav r{p, *q, novo};
            r.numero = numero;
            auto* itens = abreDetalhe(owner, "Q_Itens", sqlItensLustav(novo), q->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
            // Estimates the body lines: one per record, or two for an observation longer than 55
            // characters. Wrapped descriptions are not known yet and are added while printing.
            for (itens->first(); !itens->eof(); itens->next())
                r.itemLinhas += !itens->fieldByName("OBSERVACAO").isNull() &&
                                        rtl::length(itens->fieldByName("OBSERVACAO").asString()) > 55
                                    ? 2
                                    : 1;
            // Rounded up: 14 lines give 1, 15 give 2.
            r.orcamento = std::ceil(r.itemLinhas / 14.0);
            r.cabecalho(true);
            r.vencimento();
            // First body row, set here because the header does not change linha.
            r.linha = 19;
            for (itens->first(); !itens->eof(); itens->next()) {
                ++r.paginaLinhas;
                if (itens->fieldByName("ID_ITEM_SAIDA_PRODUTO").asFloat() != 0) r.item(*itens);
                // An item needs the step to the next free row here, while observacao moves linha
                // itself.
                if (itens->fieldByName("OBSERVACAO").isNull()) ++r.linha;
                else r.observacao(U_KALDO::TextoEmLinhaUnica(itens->fieldByName("OBSERVACAO").asString()));
                r.AvancaLinha();
            }
            r.rodape();
            // With print-time numbering this has no lasting effect, since the next invoice sets
            // numero again.
            if (data::valueAsFloat(U_KALDO::ConfigValue("controla_formulario")) > 0) numero += 1;
            // Moves on before asking for a page, so no empty form follows the last invoice. The
            // footer has to be finished by now, as it reads this same row.
            q->next();
            if (!q->eof()) p.Novapagina();
        }
    } catch (...) {
        // Closes the print job before passing the error on; numbers confirmed for earlier invoices
        // stay confirmed.
        p.Fechar();
        throw;
    }
    q->close();
    p.Fechar();
}

} // namespace

// The form without the IPI columns.
void Impressao_Nota_Avulsa_Lustav(ui::Component* owner, print::MatrixPrinter* printer)
{
    imprime(owner, printer, false);
}

// The form with the rate and value of IPI for each item.
void ImpressaoNotaAvulsaLustavNovo(ui::Component* owner, print::MatrixPrinter* printer)
{
    imprime(owner, printer, true);
}

BRENVO_ENTRADA_NOTA_AVULSA(ex_impressao_nota_avulsa_lustav, Impressao_Nota_Avulsa_Lustav)
BRENVO_ENTRADA_NOTA_AVULSA(ex_ImpressaoNotaAvulsaLustavNovo, ImpressaoNotaAvulsaLustavNovo)

} // namespace printing
