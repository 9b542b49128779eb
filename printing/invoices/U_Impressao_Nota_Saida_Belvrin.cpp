// Belvrin and Mivrel layouts: the invoices of the window's comma list in one job, a query of
// their own over the order's load list, the window's item and title queries, carried totals.
// Belvrin: RDprint2, 66 x 80 at 17 cpi, 18 rows on the first form and 17 on the others.
// Mivrel: RDprint3, 66 x 80 at 12 cpi, numbered from the company's sequence before printing.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;
using print::Fonte;

namespace {

// One driver, imprimeDaLista, opens the invoice query, prepares the printer and calls the
// imprimeNota of one of two layout classes for each invoice. Both layouts walk Q_Item_Pedido
// twice, first to count and then to print, and test for a full sheet after each row. A full sheet
// gets the running total, voided total boxes and a new page with the header repeated. In Belvrin's
// item loop linha is the last line used, in Mivrel's it is the next free one. Belvrin collects its
// invoices and updates them after the job, while Mivrel updates each as soon as it is composed.
const char* const MOEDA = "###,###,##0.00";

// The invoices of the list whose order has general or extra goods on its load list.
// The carrier is the order's (Belvrin) or the invoice's (Mivrel).
std::vector<std::string> consultaDaLista(const std::string& prg, bool propriedade, const std::string& lista,
                                         bool transportadoraDoPedido)
{
    // Builds one customer column of the select. With propriedade set, the city becomes
    // DECODE(PR.ID_PROPRIEDADE_RURAL, NULL, C.CIDADE, PR.CIDADE) CIDADE_CLIENTE: the customer's
    // own value when the invoice has no rural property, the property's when it has one. DECODE
    // treats two nulls as equal, which makes that test work. Without propriedade the customer's
    // column is used directly.
    auto cliente = [&](const char* propria, const char* doCliente, const char* nome) {
        return propriedade ? std::string("       DECODE(PR.ID_PROPRIEDADE_RURAL, NULL, ") + doCliente + ", " + propria +
                                 ") " + nome + ","
                           : std::string("       ") + doCliente + " " + nome + ",";
    };
    // The order, customer and load list are inner joins, so an invoice that lacks one of them
    // drops out of the run. Carrier, rural property and driver are outer joins and may be missing:
    // no carrier gives 'O PROPRIO', and the driver's name typed on the load list goes before the
    // employee's. A freight kind of 'C' becomes '1' and any other value, null included, becomes
    // '2'. The layouts read these columns by alias, so renaming one here breaks them.
    return {
        "SELECT " + prg + " N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.SITUACAO, P.CODIGO_EMPRESA, P.SEQUENCIAL_PEDIDO,",
        "       N.DATA_SAIDA, N.DATA_EMISSAO, N.TOTAL_PRODUTOS, N.VALOR_TOTAL, N.OBSERVACOES, N.DESCONTO, N.FRETE,",
        "       N.DESPESAS_ACESSORIAS, N.OBSERVACOES_CORPO, N.OBSERVACOES_ADICIONAIS, N.QUANTIDADE_VOLUMES,",
        "       N.ESPECIE_VOLUMES, N.MARCA, DECODE(N.TIPO_FRETE, 'C','1','2') TIPO_FRETE, N.PESO_BRUTO, N.PESO_LIQUIDO,",
        "       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE,",
        cliente("PR.NOME||'-'||PR.ENDERECO", "C.ENDERECO ||' '|| C.NUMERO", "ENDERECO_CLIENTE"),
        cliente("' '", "C.BAIRRO", "BAIRRO_CLIENTE"),
        cliente("PR.INSCRICAO_ESTADUAL", "C.INSCRICAO_ESTADUAL", "INSCRICAO_ESTADUAL_CLIENTE"),
        cliente("PR.FONE", "C.FONE", "FONE_CLIENTE"),
        cliente("PR.CIDADE", "C.CIDADE", "CIDADE_CLIENTE"),
        cliente("PR.CEP", "C.CEP", "CEP_CLIENTE"),
        cliente("PR.UF", "C.UF", "UF_CLIENTE"),
        "       C.TIPO_PESSOA, C.SUFRAMA, T.SEQUENCIAL_TRANSPORTADORA,",
        "       DECODE(T.SEQUENCIAL_TRANSPORTADORA, NULL, 'O PROPRIO', T.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA,",
        "       NVL(R.NOME_MOTORISTA, F.NOME) NOME_MOTORISTA,",
        "       DECODE(T.SEQUENCIAL_TRANSPORTADORA, NULL, 'O PROPRIO', T.RAZAO_SOCIAL) || ' - ' ||",
        "       NVL(R.NOME_MOTORISTA, F.NOME) TRANSPORTATORA_E_MOTORISTA,",
        "       T.ENDERECO ||' '|| T.NUMERO ENDERECO_TRANSPORTADORA, T.BAIRRO BAIRRO_TRANSPORTADORA,",
        "       T.CIDADE CIDADE_TRANSPORTADORA, T.UF UF_TRANSPORTADORA, T.CGC CGC_TRANSPORTADORA,",
        "       T.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,",
        "       P.PEDIDO_CLIENTE, P.OBSERVACAO_NOTA, P.DESCONTO_ESPECIAL, P.NUMERO_PEDIDO, R.PLACA_VEICULO,",
        "       KALDO_VEN.CODIGO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) CODIGO_NATUREZA_OPERACAO,",
        "       KALDO_VEN.DESCRICAO_NATUREZA(N.SEQUENCIAL_NOTA_SAIDA) DESCRICAO_NATUREZA_OPERACAO,",
        "       KALDO_FIS.ALIQUOTA_ICMS(N.SEQUENCIAL_NOTA_SAIDA) ALIQUOTA_ICMS,",
        "       KALDO_FIS.BASE_ICMS(N.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS,",
        "       KALDO_FIS.VALOR_ICMS(N.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS,",
        "       KALDO_FIS.VALOR_IPI(N.SEQUENCIAL_NOTA_SAIDA) VALOR_TOTAL_IPI",
        "  FROM KALDO_MAT.NOTA_SAIDA N",
        "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
        "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
        "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
        std::string("  LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = ") +
            (transportadoraDoPedido ? "P" : "N") + ".SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KALDO_AGR.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL",
        "  LEFT JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA",
        // One row per invoice, however many load-list items it has.
        " WHERE EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_ROMANEIO I",
        "                WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "                  AND I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
        "                  AND I.TIPO_ITEM IN ('GE','EX') )",
        " AND N.SEQUENCIAL_NOTA_SAIDA IN (" + lista + ")",
        " ORDER BY N.NOTA_SAIDA"};
}

// Opens the window's invoice query with the text built above and stands on its first row. The list
// in the text and the values given to ligaNotas come from the same vector, so they stay in step,
// and the text has to be in place before ligaNotas works on the query. The rows come in order of
// invoice number, whatever the order of the window's list.
void abreDaLista(NotaFaturada& j, const std::string& prg, bool propriedade, bool transportadoraDoPedido)
{
    std::vector<std::int64_t> notas = notasDaLista(j.clausula_in);
    auto& q = j.Q_Imprime_Nota;
    q.close();
    q.sql.clear();
    q.sql = consultaDaLista(prg, propriedade, listaDeNotas(notas), transportadoraDoPedido);
    ligaNotas(q, notas);
    q.open();
    q.first();
}

// The carrier's document from its entity (CNPJ for kind "J", CPF for "F", and for an entity
// of another kind by its 14 or 11 digits); without one, the carrier's CGC as a CNPJ.
std::string documentoTransportadora(const data::Query& q, const std::string& prg)
{
    if (!q.fieldByName("sequencial_transportadora").isNull()) {
        auto e = U_KALDO::detail::abre({" SELECT " + prg + " E.TIPO_ENTIDADE, E.CPF_CNPJ ", " FROM KALDO_VEN.ENTIDADE E, ",
                                        " KALDO_VEN.TRANSPORTADORA T ",
                                        " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSP ",
                                        " AND E.ID_ENTIDADE = T.ID_ENTIDADE "},
                                       {{"SEQUENCIAL_TRANSP", q.fieldValue("sequencial_transportadora")}});
        if (!e->isEmpty()) {
            std::string numero = rtl::trim(texto(*e, "CPF_CNPJ"));
            std::string tipo = texto(*e, "TIPO_ENTIDADE");
            // An entity of another kind with 14 characters is formatted as a CNPJ, and one of any
            // other length as a CPF.
            if (tipo != "J" && tipo != "F") tipo = rtl::length(numero) == 14 ? "J" : "F";
            // A blank number falls through to the carrier's CGC below, as does a carrier with no
            // matching entity.
            if (!numero.empty()) return documentoCliente(tipo, numero);
        }
    }
    return documentoCliente("J", texto(q, "CGC_TRANSPORTADORA"));
}

std::string aliquota(const data::Query& i)
{
    const auto& f = i.fieldByName("ALIQUOTA_ICMS");
    // The two masks keep a missing rate apart from a recorded zero: "0" forces a digit, "##" does
    // not.
    return f.isNull() ? fmt("##%", 0) : fmt("0%", f.asFloat());
}

// Trims before padding, so blanks already around the text do not count towards the width and the
// right edges line up.
std::string direitaEspacos(const std::string& t, int n) { return Rotinas::PadLeftSpaces(rtl::trim(t), n); }

// One object lives through the whole job. The item count is taken again for each invoice, while
// the list of printed invoices grows until marca uses it. The document number on the form is
// always read from the window's numero_nota_inicial.
class Belvrin {
public:
    Belvrin(NotaFaturada& janela) : j(janela), p(janela.RDprint2) {}

    void imprimeNota()
    {
        // With form control off the invoice's own number is printed. With it on, the window's
        // number is used and goes up after each invoice.
        if (j.controla_formulario == 0) j.numero_nota_inicial = num("Nota_Saida");
        auto& i = j.Q_Item_Pedido;
        i.close();
        i.paramByName("seq_nota").setValue(q().fieldValue("sequencial_nota_saida"));
        i.open();
        registros = 0;
        // Counted by walking the rows, before itens needs the figure to tell whether another row
        // follows. The loop in itens goes back to the first row itself.
        for (i.first(); !i.eof(); i.next()) ++registros;
        cabecalho();
        titulos();
        itens();
        totais();
        // Only noted here, because the job is still running and may yet fail. The flag keeps how
        // this invoice was numbered, so that marca can set the series.
        impressas.push_back({q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), j.controla_formulario != 0});
        if (j.controla_formulario != 0) j.numero_nota_inicial += 1;
        data::Value controla = U_KALDO::ConfigValue("controla_formulario");
        if (!controla.isNull() && data::valueAsFloat(controla) > 0) j.numero_nota_inicial += 1;
    }

    // After the job ended printed: each invoice marked printed, series "U" on a form numbered
    // by the window.
    void marca()
    {
        for (const auto& [sequencial, serieU] : impressas) {
            data::Query u;
            u.sql = {"UPDATE KALDO_MAT.NOTA_SAIDA ", "   SET SITUACAO = 'I' "};
            // Replaces the whole text, so the WHERE added next serves both forms of the update.
            if (serieU) u.sql = {"UPDATE KALDO_MAT.NOTA_SAIDA ", "   SET SITUACAO = 'I' ,", "       SERIE = 'U' "};
            u.sql.add(" WHERE SEQUENCIAL_NOTA_SAIDA = :1 ");
            u.params()[0].setValue(sequencial);
            u.execSql();
        }
        // Emptied so that a second call would not update the same invoices again.
        impressas.clear();
    }

private:
    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }

    // The form number's shortest text, its last six characters.
    std::string numeroFormulario()
    {
        std::string t = rtl::floatToStr(j.numero_nota_inicial);
        // For 1234567 the length is 7, so the copy starts at character 2 and gives 234567. Shorter
        // numbers are printed whole, without leading zeros.
        return rtl::length(t) > 6 ? rtl::copy(t, rtl::length(t) - 5, 6) : t;
    }

    void cabecalho()
    {
        p.Imp(2, 90, "XX");
        p.Imp(3, 124, numeroFormulario());
        p.Imp(7, 2, texto(q(), "DESCRICAO_NATUREZA_OPERACAO"));
        p.Imp(7, 47, texto(q(), "CODIGO_NATUREZA_OPERACAO"));
        p.Imp(10, 2, texto(q(), "RAZAO_SOCIAL_CLIENTE"));
        // Any kind of person other than "J" is formatted as a CPF.
        p.Imp(10, 90, documentoCliente(texto(q(), "tipo_pessoa") == "J" ? "J" : "F", texto(q(), "CGC_CLIENTE")));
        p.Imp(10, 125, data(q(), "DATA_EMISSAO"));
        p.Imp(12, 2, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(12, 65, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(12, 104, texto(q(), "CEP_CLIENTE"));
        p.Imp(12, 125, rtl::copy(data(q(), "DATA_SAIDA"), 1, 10));
        p.Imp(14, 2, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(14, 84, texto(q(), "UF_CLIENTE"));
        p.Imp(14, 90, texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
        // The time comes from the clock at the moment of composing, not from the invoice, so
        // sheets of one invoice can differ.
        p.Imp(14, 126, rtl::formatDateTime("hh:nn:ss", rtl::now()));
    }

    void titulos()
    {
        auto& t = j.Q_TituloNota;
        t.close();
        t.paramByName("Sequencial_Nota_Saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next(), ++n) {
            int l = 17 + n / 2, c = n % 2 ? 64 : 0;
            p.Imp(l, 2 + c, texto(t, "numero_titulo"));
            p.Imp(l, 24 + c, texto(t, "vencimento"));
            p.Imp(l, 44 + c, direitaEspacos(fmt(MOEDA, t.fieldByName("valor_parcela").asFloat()), 21));
        }
        t.close();
    }

    void itens()
    {
        auto& i = j.Q_Item_Pedido;
        // The cursor starts one above the first item line, because each row advances it before
        // printing. The flag transportou becomes 1 once a total has been brought forward and then
        // takes one row from each later sheet.
        int linha = 20, naPagina = 0, transportou = 0;
        bool pendente = false;
        double total = 0;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            if (pendente && total > 0) {
                p.Imp(linha, 10, "DE TRANSPORTE .....  " + fmt(MOEDA, total));
                transportou = 1;
                pendente = false;
                ++linha;
            }
            ++naPagina;
            // A row without a product id is an observation. It is printed one line further down,
            // leaving a blank line above it, and so counts as two lines of the sheet.
            if (i.fieldByName("Id_Item_Saida_Produto").asFloat() != 0) {
                p.Imp(linha, 1, direitaEspacos(texto(i, "CODIGO_PRODUTO"), 8));
                p.Imp(linha, 10, texto(i, "NOME_PRODUTO", 50));
                p.Imp(linha, 62, texto(i, "classificacao_fiscal"));
                p.Imp(linha, 67, texto(i, "codigo_situacao_tributaria"));
                p.Imp(linha, 74, texto(i, "codigo_unidade_medida"));
                p.Imp(linha, 84, direitaEspacos(fmt(",0.00", i.fieldByName("QUANTIDADE").asFloat()), 6));
                p.Imp(linha, 95, direitaEspacos(fmt("#,##0.00####", i.fieldByName("VALOR_UNITARIO").asFloat()), 12));
                p.Imp(linha, 119, direitaEspacos(fmt("##,###,##0.00#", i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat()), 14));
                p.Imp(linha, 132, direitaEspacos(aliquota(i), 5));
                total += i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat();
            } else if (!i.fieldByName("Observacao").isNull()) {
                ++linha;
                p.Imp(linha, 15, U_KALDO::TextoEmLinhaUnica(texto(i, "Observacao")));
                ++naPagina;
            }
            if (naPagina > 17 - transportou && registros > 17 && i.recNo() < registros) {
                pendente = true;
                ++linha;
                p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", total));
                // The closed sheet gets its total boxes voided and its form number at the foot,
                // where totais would print it. Both must come before the new page.
                anulaCaixasBelvrin(p);
                p.Imp(63, 124, numeroFormulario());
                p.Novapagina();
                // Only the header is repeated on a continuation sheet; the titles were printed
                // once, on the first.
                cabecalho();
                linha = 20;
                naPagina = 0;
            }
        }
    }

    void totais()
    {
        // Formats a money column of the invoice and aligns it to the right within the width of its
        // box.
        auto v = [&](const char* campo, int largura) { return direitaEspacos(fmt(MOEDA, num(campo)), largura); };
        p.Imp(42, 10, v("base_icms", 15));
        p.Imp(42, 35, v("imposto_icms", 15));
        p.Imp(42, 72, "0,00");
        p.Imp(42, 99, "0,00");
        p.Imp(42, 114, v("total_produtos", 21));
        p.Imp(44, 10, v("frete", 15));
        p.Imp(44, 72, "0,00");
        p.Imp(44, 91, v("valor_total_ipi", 12));
        p.Imp(44, 114, v("valor_total", 21));
        p.Imp(47, 2, texto(q(), "razao_social_transportadora"));
        p.Imp(47, 81, texto(q(), "tipo_frete"));
        p.Imp(47, 85, texto(q(), "placa_veiculo"));
        // Reads the carrier's entity from the database, so each invoice with a carrier costs one
        // more query here.
        p.Imp(47, 107, documentoTransportadora(q(), ""));
        p.Imp(49, 2, texto(q(), "endereco_transportadora"));
        p.Imp(49, 64, texto(q(), "cidade_transportadora"));
        p.Imp(49, 101, texto(q(), "uf_transportadora"));
        p.Imp(49, 107, texto(q(), "inscricao_estadual_transp"));
        p.Imp(51, 4, texto(q(), "quantidade_volumes"));
        p.Imp(51, 21, texto(q(), "especie_volumes"));
        p.Imp(51, 103, direitaEspacos(fmt("#,##0.000", num("Peso_Bruto")), 9));
        p.Imp(51, 126, direitaEspacos(fmt("#,##0.000", num("Peso_Liquido")), 9));
        p.Imp(54, 10, U_KALDO::TextoEmLinhaUnica(texto(q(), "OBSERVACAO_NOTA")));
        p.Imp(63, 124, numeroFormulario());
    }

    NotaFaturada& j;
    print::MatrixPrinter& p;
    int registros = 0;
    // Invoice key, and whether the form was numbered by the window, for each invoice composed in
    // this job.
    std::vector<std::pair<data::Value, bool>> impressas;
};

// One object lives through the whole job. Numbering comes first in imprimeNota because the new
// number is committed before anything is printed. Marking comes last and uses the same number, so
// nothing remains to be done once the job ends.
class Mivrel {
public:
    Mivrel(NotaFaturada& janela) : j(janela), p(janela.RDprint3), numerador(p) {}

    void imprimeNota()
    {
        // With form control on, no number is taken from the sequence: the window's number is used,
        // and marca moves it on.
        if (j.controla_formulario == 0) numera();
        // Formatted once per invoice and kept, because cabecalho runs again for each continuation
        // sheet.
        documento = documentoCliente(texto(q(), "tipo_pessoa") == "J" ? "J" : "F", texto(q(), "CGC_CLIENTE"));
        auto& i = j.Q_Item_Pedido;
        i.close();
        i.paramByName("seq_nota").setValue(q().fieldValue("sequencial_nota_saida"));
        i.open();
        linhasNota = 0;
        for (i.first(); !i.eof(); i.next()) {
            ++linhasNota;
            // An observation of up to 55 characters takes one more line and a longer one takes
            // two. itens prints by the same limit, so the two places have to change together.
            if (!i.fieldByName("OBSERVACAO_PRODUTO").isNull())
                linhasNota += rtl::length(texto(i, "OBSERVACAO_PRODUTO")) <= 55 ? 1 : 2;
        }
        // Rounds up to whole sheets of 15 lines: 31 lines give (31 + 14) / 15 = 3. itens uses it
        // as an allowance and starts no new page once it reaches 0.
        folhasRestantes = (linhasNota + 14) / 15;
        cabecalho();
        duplicatas();
        itens();
        observacoes();
        totais();
        marca();
    }

private:
    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }

    void numera()
    {
        // An invoice already printed keeps its number, so a reprint takes nothing from the
        // sequence and makes no update here.
        if (jaImpressa(q())) {
            j.numero_nota_inicial = num("NOTA_SAIDA");
            return;
        }
        // Numbered and marked in one transaction, committed before the invoice is composed.
        double proxima = numerador.toma(q().fieldValue("Codigo_Empresa"), true, "/*PRG #6467*/");
        j.numero_nota_inicial = proxima;
        marcaNota(j, numerador, proxima);
        numerador.confirma();
    }

    void cabecalho()
    {
        p.Imp(2, 63, "XX");
        p.Imp(7, 2, texto(q(), "DESCRICAO_NATUREZA_OPERACAO"));
        p.Imp(7, 34, texto(q(), "CODIGO_NATUREZA_OPERACAO"));
        p.Imp(10, 2, texto(q(), "RAZAO_SOCIAL_CLIENTE"));
        p.Imp(10, 64, documento);
        p.Imp(10, 87, data(q(), "DATA_EMISSAO"));
        p.Imp(12, 2, texto(q(), "ENDERECO_CLIENTE"));
        p.Imp(12, 48, texto(q(), "BAIRRO_CLIENTE"));
        p.Imp(12, 73, texto(q(), "CEP_CLIENTE"));
        p.Imp(12, 87, rtl::copy(data(q(), "DATA_SAIDA"), 1, 10));
        p.Imp(14, 2, texto(q(), "CIDADE_CLIENTE"));
        p.Imp(14, 60, texto(q(), "UF_CLIENTE"));
        p.Imp(14, 64, texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
    }

    void duplicatas()
    {
        auto& t = j.Q_TituloNota;
        t.close();
        t.paramByName("Sequencial_Nota_Saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        t.open();
        // Stays 1 when the title has no index row or its index is "REAL", and the instalments then
        // print as stored.
        double fator = 1;
        {
            auto indice = U_KALDO::detail::abre(
                {"SELECT /*PRG #6467*/ kaldo_fin.valor_indice( t.codigo_indice, :p_data_base) valor_indice,",
                 "       i.descricao",
                 "  FROM kaldo_fin.titulo_receber t, kaldo_mat.nota_saida n, kaldo_ven.pedido p, kaldo_fin.indice i,",
                 "       kaldo_fin.relacionamento_titulo_receber r",
                 " WHERE t.sequencial_titulo_receber = r.sequencial_titulo_receber",
                 "   AND r.sequencial_pedido = p.sequencial_pedido AND n.sequencial_pedido = p.sequencial_pedido",
                 "   AND t.codigo_indice = i.codigo_indice AND n.sequencial_nota_saida = :p_sequencial_nota_saida"},
                {{"p_data_base", q().fieldValue("data_emissao")},
                 {"p_sequencial_nota_saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
            // For another index the instalments are multiplied by its value on the issue date:
            // 100.00 at 5.2 prints as 520.00. Only the first row found is looked at, so one factor
            // serves all titles of the invoice.
            if (!indice->isEmpty() && rtl::upper(texto(*indice, "descricao")) != "REAL")
                fator = indice->fieldByName("valor_indice").asFloat();
        }
        struct Posicao { int linha, numero, vencimento, valor, largura; };
        const Posicao posicoes[4] = {{17, 2, 17, 31, 15}, {18, 2, 17, 31, 15}, {17, 50, 65, 78, 21}, {18, 50, 65, 78, 21}};
        int n = 0;
        for (t.first(); !t.eof() && n < 4; t.next(), ++n) {
            const Posicao& c = posicoes[n];
            p.Imp(c.linha, c.numero, texto(t, "numero_titulo"));
            p.Imp(c.linha, c.vencimento, texto(t, "vencimento"));
            p.Imp(c.linha, c.valor, direitaEspacos(fmt(MOEDA, t.fieldByName("valor_parcela").asFloat() * fator), c.largura));
        }
        t.close();
    }

    // Closes a sheet that is not the last. The order number and the register text are printed at
    // the same positions as in totais, so they appear on each sheet.
    void anula()
    {
        anulaCaixasMivrel(p, 2);
        p.Imp(39, 8, "Nr. Pedido: " + texto(q(), "NUMERO_PEDIDO"));
        p.Imp(40, 78, REGISTRO_MIVREL);
    }

    void itens()
    {
        auto& i = j.Q_Item_Pedido;
        // First item line. Rows print at linha and advance it afterwards, so it starts on the line
        // itself and not one above.
        int linha = 21, naPagina = 0, continuacao = 0;
        bool pendente = false;
        double total = 0;
        for (i.first(); !i.eof(); i.next()) {
            if (pendente && total > 0) {
                p.Imp(linha, 1, "DE TRANSPORTE .....  " + fmt(MOEDA, total));
                continuacao = 1;
                pendente = false;
                ++linha;
            }
            ++naPagina;
            if (i.fieldByName("Id_Item_Saida_Produto").asFloat() != 0) {
                // The compressed font lets up to 50 characters of product and line name go between
                // column 8 and the next box at column 48.
                std::string nome =
                    rtl::copy(texto(i, "NOME_PRODUTO", 25) + "/" + texto(i, "NOME_LINHA", 20), 1, 50);
                const auto& aliq = i.fieldByName("ALIQUOTA_ICMS");
                p.Imp(linha, 2, texto(i, "CODIGO_PRODUTO"));
                p.ImpF(linha, 8, nome, {Fonte::comp17});
                p.Imp(linha, 48, texto(i, "codigo_situacao_tributaria"));
                p.Imp(linha, 52, texto(i, "codigo_unidade_medida"));
                p.Imp(linha, 55, direitaEspacos(fmt(",0.00", i.fieldByName("QUANTIDADE").asFloat()), 6));
                p.Imp(linha, 65, direitaEspacos(fmt("#,##0.000000", i.fieldByName("VALOR_UNITARIO").asFloat()), 12));
                p.Imp(linha, 79, direitaEspacos(fmt("##,###,##0.00#", i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat()), 14));
                p.Imp(linha, 92, direitaEspacos(aliq.isNull() ? fmt("##%", 0) : fmt("0%", aliq.asFloat()), 5));
                if (!i.fieldByName("OBSERVACAO_PRODUTO").isNull()) {
                    std::string obs = texto(i, "OBSERVACAO_PRODUTO");
                    ++linha;
                    p.ImpF(linha, 7, rtl::copy(obs, 1, 55), {Fonte::comp17});
                    ++naPagina;
                    // The second line starts at character 56, right after the first slice. A text
                    // of 80 characters prints 55 and then 25, and adds two to naPagina.
                    if (rtl::length(obs) > 55) {
                        ++linha;
                        p.ImpF(linha, 7, rtl::copy(obs, 56, 120), {Fonte::comp17});
                        ++naPagina;
                    }
                }
                ++linha;
                // Added before the test for a full sheet, so the total carried includes the row
                // just printed.
                total += i.fieldByName("VALOR_TOTAL_PRODUTO").asFloat();
            }
            // With rows of one line, the first sheet breaks after the 16th, when naPagina exceeds
            // 15. An invoice of exactly 16 lines does not break, because naPagina is then not
            // below linhasNota. Since the test comes only after a whole row, a product and its
            // observation are never split between sheets.
            if (naPagina > 15 - continuacao && linhasNota > 15 && naPagina < linhasNota) {
                pendente = true;
                ++linha;
                p.Imp(linha, 28, "A TRANSPORTAR....    " + fmt("##,###,##0.00", total));
                // The new page depends on the allowance counted in imprimeNota, and each break
                // takes one from it.
                if (folhasRestantes != 0) {
                    anula();
                    p.Novapagina();
                    cabecalho();
                    linha = 22;
                    --folhasRestantes;
                    naPagina = 0;
                }
            }
        }
    }

    void observacoes()
    {
        auto& o = j.Q_Obs_Mivrel;
        o.close();
        o.paramByName("seq_nota").setValue(q().fieldValue("sequencial_nota_saida"));
        o.open();
        // One above the first observation line: the increment in the loop comes first, so printing
        // starts on 34.
        int linha = 33;
        for (o.first(); !o.eof(); o.next()) p.Imp(++linha, 2, U_KALDO::TextoEmLinhaUnica(texto(o, "Observacao")));
    }

    void totais()
    {
        auto v = [&](const char* campo) { return fmt(MOEDA, num(campo)); };
        p.Imp(39, 8, "Nr. Pedido: " + texto(q(), "NUMERO_PEDIDO"));
        p.Imp(40, 78, REGISTRO_MIVREL);
        p.Imp(42, 3, v("base_icms"));
        p.Imp(42, 22, v("imposto_icms"));
        p.Imp(42, 50, "0,00");
        p.Imp(42, 70, "0,00");
        p.Imp(42, 82, v("total_produtos"));
        p.Imp(44, 3, v("frete"));
        for (int c : {22, 50, 70}) p.Imp(44, c, "0,00");
        p.Imp(44, 82, v("valor_total"));
        p.ImpF(47, 4, texto(q(), "TRANSPORTATORA_E_MOTORISTA"), {Fonte::comp17});
        p.Imp(47, 58, texto(q(), "tipo_frete"));
        p.Imp(47, 60, texto(q(), "placa_veiculo"));
        // Uses the same lookup as the Belvrin layout, here with this program's tag in the query
        // text.
        p.Imp(47, 75, documentoTransportadora(q(), "/*PRG #6467*/"));
        p.Imp(49, 4, texto(q(), "endereco_transportadora"));
        p.Imp(49, 48, texto(q(), "cidade_transportadora"));
        p.Imp(49, 71, texto(q(), "uf_transportadora"));
        p.Imp(49, 75, texto(q(), "inscricao_estadual_transp"));
        p.Imp(51, 10, texto(q(), "quantidade_volumes"));
        p.Imp(51, 20, texto(q(), "especie_volumes"));
        p.Imp(51, 72, direitaEspacos(fmt("#,##0.000", num("Peso_Bruto")), 9));
        p.Imp(51, 85, direitaEspacos(fmt("#,##0.000", num("Peso_Liquido")), 9));
        p.Imp(54, 10, U_KALDO::TextoEmLinhaUnica(texto(q(), "OBSERVACAO_NOTA")));
        int l = 53;
        for (const std::string& pedaco : declaracaoEmbalagem())
            p.ImpF(l++, 2, Rotinas::RemoveCaracteresEspeciais(pedaco), {Fonte::comp17});
    }

    // Printed, and the order's product current-account rows take the invoice's number.
    void marca()
    {
        // Read once, so that the series set in the update and the increment after it follow the
        // same choice.
        const bool controlada = j.controla_formulario != 0;
        // One anonymous block with a single COMMIT at its end, so the invoice's status and the
        // document numbers of the current-account rows are stored together. The loop reaches those
        // rows through the lots of the order's items, and an order without lots simply updates
        // none. The number goes through an integer cast because std::to_string on a double would
        // add six decimals: 1234 has to be stored as "1234" and not "1234.000000". It is read here
        // before the increment below, which belongs to the next invoice.
        U_KALDO::detail::executa(
            {"BEGIN", " UPDATE /*PRG #6467*/ KALDO_MAT.NOTA_SAIDA ",
             controlada ? "   SET SITUACAO = 'I' ,\n       SERIE = 'U' " : "   SET SITUACAO = 'I' ",
             "  WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;",
             " FOR R IN (SELECT L.SEQUENCIAL_CONTA_CORRENTE FROM KALDO_VEN.ITEM_PEDIDO_LOTE L,",
             "                  KALDO_VEN.ITEM_PEDIDO I, KALDO_MAT.NOTA_SAIDA N",
             "            WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO",
             "              AND I.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO",
             "              AND N.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida) LOOP",
             "   UPDATE /*PRG #6467*/ KALDO_VEN.CONTA_CORRENTE_PRODUTO SET DOCUMENTO = :nota_saida",
             "    WHERE SEQ_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE;",
             " END LOOP;", " COMMIT;", "END;"},
            {{"sequencial_nota_saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")},
             {"nota_saida", data::Value(std::to_string(static_cast<long long>(j.numero_nota_inicial)))}});
        // Moves to the next form only after this invoice's number has been written to the
        // database.
        if (controlada) j.numero_nota_inicial += 1;
        data::Value controla = U_KALDO::ConfigValue("controla_formulario");
        if (!controla.isNull() && data::valueAsFloat(controla) > 0) j.numero_nota_inicial += 1;
    }

    NotaFaturada& j;
    // Has to stay declared before numerador, which is built from it: members are initialised in
    // the order of declaration.
    print::MatrixPrinter& p;
    Numerador numerador;
    std::string documento;
    // Item rows of the current invoice plus the lines of their product observations.
    int linhasNota = 0;
    int folhasRestantes = 0;
};

} // namespace

namespace {

// The window's comma list in one job on a 66 x 80 form of `p` after its set-up dialog (a cancel
// ends the run silently), each invoice by the layout, a new page between invoices.
template <class Layout>
void imprimeDaLista(NotaFaturada& j, print::MatrixPrinter& p, Layout& layout, const std::string& prg, bool propriedade,
                    print::TamanhoFonte fonte, bool transportadoraDoPedido)
{
    // The query is opened before the printer, so an error in the list or the query text comes up
    // before any job exists.
    abreDaLista(j, prg, propriedade, transportadoraDoPedido);
    p.TamanhoQteLinhas = 66;
    p.TamanhoQteColunas = 80;
    p.FonteTamanhoPadrao = fonte;
    p.Abrir();
    // The dialog comes after the job is opened, so a cancel has to close that job before leaving.
    // No invoice has been numbered, composed or marked at that point.
    if (!p.Setup()) {
        p.Fechar();
        abortaSilencioso();
    }
    // The same layout object is used for each invoice, which is how Belvrin gathers its list
    // across the job.
    porNota(p, j.Q_Imprime_Nota, [&] { layout.imprimeNota(); });
}

} // namespace

void Impressao_Nota_Saida_Belvrin(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    // Declared here and not in the driver because the list of invoices it gathers is needed after
    // the job has ended.
    Belvrin layout(j);
    imprimeDaLista(j, j.RDprint2, layout, "", false, print::S17cpp, true);
    // Marked once the job ended printed: a failed or previewed job marks nothing.
    if (j.RDprint2.lastJobPrinted()) layout.marca();
}

void Impressao_Nota_Saida_Mivrel(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    Mivrel layout(j);
    // Customer data gives way to the rural property's when the invoice has one. No marking
    // follows, because imprimeNota has already updated each invoice.
    imprimeDaLista(j, j.RDprint3, layout, "/*PRG #6467*/", true, print::S12cpp, false);
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_belvrin, Impressao_Nota_Saida_Belvrin)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_mivrel, Impressao_Nota_Saida_Mivrel)

} // namespace printing
