/*
 * Prints two documents on a matrix printer from the queries held by a TF_Fretes_CTRC: the freight
 * bill on a fixed form, and the list of manifests belonging to a bill. Plain bill columns come
 * from a table and go through formata, which makes the text, and imprime, which cuts, aligns and
 * places it; values that need a choice or a fallback are worked out one by one afterwards. Both
 * printouts move Q_Empresa to the current company to find the city. ImprimeFrete works in a job
 * its caller has opened, while ImprimeConferencia opens and closes its own.
 */
#include "transport/freight/ImpressaoFrete.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "framework/routines/Texto.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "transport/freight/RegrasFrete.h"
#include "transport/freight/U_Fretes_CTRC.h"

namespace frete {

namespace {

using print::FontSet;
using print::MatrixPrinter;

// Selects the mask formata applies to a column; Texto passes the field's own text through.
enum class Fmt { Texto, Numero6, Decimal2, Inteiro };

// A column printed as read, at its line and column.
struct Campo {
    int linha, coluna;
    const char* nome;
    Fmt formato = Fmt::Texto;
    // An empty set means the normal font; imprime makes that substitution.
    FontSet fontes = {};
    // Longest text to print, in characters; 0 leaves the text uncut.
    int largura = 0;
    bool direita = false;   // the text ends at the column
};

const FontSet kNormal{};
const FontSet kComp17{print::comp17};
const FontSet kComp20{print::comp20};
const FontSet kComp12{print::comp12};

// Each row is print line, column and 1-based start in the observation text. The starts follow from
// the lengths cut in ImprimeFrete: 54 characters for the first row and 56 for the others, so 1 +
// 54 = 55, 55 + 56 = 111, and so on. The last row ends at character 390 and anything beyond it is
// not printed. Changing a length means recomputing every later start.
constexpr int kCortesObservacao[][3] = {{40, 59, 1},   {41, 57, 55},  {42, 57, 111}, {43, 57, 167},
                                        {44, 57, 223}, {45, 57, 279}, {46, 57, 335}};

// With Numero6 a value of 123 becomes 000123, and Decimal2 turns 7.5 into 7.50. The numeric masks
// read the field as a float, so they suit numeric columns only.
std::string formata(const data::Field& f, Fmt formato) {
    if (formato == Fmt::Texto) return f.asString();
    switch (formato) {
    case Fmt::Numero6: return rtl::formatFloat("000000", f.asFloat());
    case Fmt::Decimal2: return rtl::formatFloat("0.00", f.asFloat());
    case Fmt::Inteiro: return rtl::formatFloat("0", f.asFloat());
    default: return f.asString();
    }
}

void imprime(MatrixPrinter& p, int linha, int coluna, std::string texto, FontSet fontes, int largura = 0,
             bool direita = false) {
    // The cut comes before the alignment, because the start column of right-aligned text depends
    // on the final length.
    if (largura > 0) texto = rtl::copy(texto, 1, largura);
    // Empty text sends nothing to the printer, which lets callers pass missing values without
    // testing them first.
    if (texto.empty()) return;
    // For right-aligned text the column given is where the last character falls: "1234.50" at
    // column 83 starts at 83 - 7 + 1 = 77. Text too long to fit on the left starts at column 1.
    if (direita) coluna = std::max(1, coluna - rtl::length(texto) + 1);
    p.ImpF(linha, coluna, texto, fontes.empty() ? FontSet{print::normal} : fontes);
}

// Each row becomes one call of imprime in ImprimeFrete, so only values that print unconditionally
// from a single field belong here. Members left out of a row take the defaults of Campo: plain
// text, normal font, no cut, starting at the column.
const Campo kFrete[] = {
    {3, 77, "NUMERO_CTRC", Fmt::Numero6},
    {6, 79, "CODIGO_FRETE"},
    {9, 13, "NOME_REMETENTE"},
    {14, 13, "NOME_DESTINATARIO"},
    {19, 8, "NOME_CONSIGNATARIO", Fmt::Texto, kComp17, 48},
    {20, 8, "ENDERECO_CONSIGNATARIO", Fmt::Texto, kComp17, 48},
    {23, 77, "NUMERO_CTRC", Fmt::Numero6},
    {27, 5, "DESCRICAO_NATUREZA"},
    {27, 20, "QTDE_VOLUMES", Fmt::Inteiro},
    {27, 29, "ESPECIE"},
    {27, 47, "PESO_FATURA", Fmt::Decimal2},
    {27, 57, "M3_LITROS"},
    {27, 62, "NOTA_SAIDA_TRANSPORTADA", Fmt::Numero6},
    {27, 83, "TOTAL_FATURA", Fmt::Decimal2, kNormal, 0, true},
    {31, 5, "MARCA_VEICULO"},
    {31, 25, "PLACA"},
    {31, 55, "CIDADE_PLACA", Fmt::Texto, kNormal, 0, true},
    {31, 79, "UF_PLACA", Fmt::Texto, kNormal, 0, true},
    {35, 5, "PESO_FRETE", Fmt::Decimal2, kComp17},
    {35, 16, "VALOR_SUBTOTAL", Fmt::Decimal2},
    {35, 26, "VALOR_SEC_CAT", Fmt::Decimal2, kComp17},
    {35, 29, "VALOR_DESPESAS", Fmt::Decimal2, kComp17},
    {35, 32, "VALOR_PEDAGIO", Fmt::Decimal2, kComp17},
    {35, 35, "VALOR_OUTROS", Fmt::Decimal2, kComp17},
    {35, 44, "VALOR_TOTAL", Fmt::Decimal2},
    {38, 6, "CIDADE_COLETA"},
    {38, 46, "CIDADE_ENTREGA"},
};

// Holds its own strings because Q_PropriedadeRural is shared: looking up the second party closes
// the query that served the first.
struct Propriedade {
    std::string nome, cidade, uf, cpf, inscricao;
};

// Three outcomes matter to the caller. No value means the marker field is not 1 and the entity's
// data applies; a filled value comes from the row found; an empty Propriedade means the bill is
// marked but the property was not found, and the entity's data is then not used.
std::optional<Propriedade> propriedade(TF_Fretes_CTRC& l, const char* marca, const char* id) {
    if (l.Q_Fretes.fieldByName(marca).asInteger() != 1) return std::nullopt;
    data::Query& q = *l.Q_PropriedadeRural;
    // The query is closed first so that open runs it again with the new parameter.
    q.close();
    q.paramByName("ID_PROPRIEDADE").setValue(l.Q_Fretes.fieldValue(id));
    q.open();
    if (q.isEmpty()) return Propriedade{};
    return Propriedade{q.fieldByName("Propriedade").asString(), q.fieldByName("Cidade").asString(),
                       q.fieldByName("UF").asString(), q.fieldByName("CPF").asString(),
                       q.fieldByName("Inscricao").asString()};
}

} // namespace

void ImprimeFrete(MatrixPrinter& p, TF_Fretes_CTRC& l) {
    data::Query& f = l.Q_Fretes;
    auto t = [&](const char* c) { return f.fieldByName(c).asString(); };
    for (const Campo& c : kFrete) imprime(p, c.linha, c.coluna, formata(f.fieldByName(c.nome), c.formato), c.fontes,
                                          c.largura, c.direita);
    // When the current company is not found the city stays empty, and imprime then leaves its
    // place blank.
    std::string cidade = l.Q_Empresa->locate("CODIGO_EMPRESA", data::Value(l.Empresa()))
                             ? l.Q_Empresa->fieldByName("CIDADE").asString()
                             : "";
    imprime(p, 7, 57, cidade, kNormal);
    // The slices at 1, 4 and 7 fit a date written dd/mm/yyyy: 05/03/2024 gives 05, 03 and 2024 for
    // the three boxes of the form. A null date gives empty slices, so nothing is printed.
    std::string emissao = f.fieldByName("DATA_EMISSAO").isNull() ? "" : rtl::dateToStr(f.fieldByName("DATA_EMISSAO").asDateTime());
    imprime(p, 7, 74, rtl::copy(emissao, 1, 2), kNormal);
    imprime(p, 7, 78, rtl::copy(emissao, 4, 2), kNormal);
    imprime(p, 7, 81, rtl::copy(emissao, 7, 4), kNormal);

    // The sender has no separately stated address, so the choice is only between property and
    // entity, and it is made as a whole: an empty property field is not filled from the entity.
    auto rem = propriedade(l, "PROPRIEDADE_RURAL_REMETENTE", "ID_PROPRIEDADE_REMETENTE");
    imprime(p, 10, 13, rem ? rem->nome : t("END_REMETENTE"), kNormal);
    imprime(p, 11, 13, rem ? rem->cidade : t("CID_REMETENTE"), kNormal);
    imprime(p, 11, 65, rem ? rem->uf : t("UF_REMETENTE"), kNormal);
    imprime(p, 12, 13, rem ? rem->cpf : t("CPF_CNPJ_REMETENTE"), kNormal);
    imprime(p, 12, 61, rem ? rem->inscricao : t("RG_INSC_REMETENTE"), kNormal);

    // The stated address first; the property, else the entity, stands in for an empty one.
    auto dest = propriedade(l, "PROPRIEDADE_RURAL_DESTINATARIO", "ID_PROPRIEDADE_DESTINATARIO");
    // A value of nothing but spaces counts as empty here. The two document numbers of the
    // addressee skip this helper and come straight from the property or the bill.
    auto ou = [&](const char* estado, const std::string& substituto) {
        std::string v = t(estado);
        return rtl::trim(v).empty() ? substituto : v;
    };
    imprime(p, 15, 13, ou("ENDERECO_DESTINATARIO", dest ? dest->nome : t("END_DESTIN")), kNormal);
    imprime(p, 16, 13, ou("CIDADE_DESTINATARIO", dest ? dest->cidade : t("CID_DESTIN")), kNormal);
    imprime(p, 16, 65, ou("UF_DESTINATARIO", dest ? dest->uf : t("UF_DESTIN")), kNormal);
    imprime(p, 17, 13, dest ? dest->cpf : t("CPF_CNPJ_DESTINATARIO"), kNormal);
    imprime(p, 17, 61, dest ? dest->inscricao : t("RG_INSC_DESTINATARIO"), kNormal);

    imprime(p, 21, 8, t("CIDADE_CONSIGNATARIO") + " - " + t("UF_CONSIGNATARIO"), kComp17, 48);
    int quemPaga = int(f.fieldByName("QUEMPAGA").asInteger());
    // Marks one of two boxes: 0 takes column 15 and every other code takes column 26.
    imprime(p, 22, quemPaga == 0 ? 15 : 26, "X", kNormal);
    std::string cnpj;
    // The state registration is added only behind a CNPJ; without one the whole line stays blank.
    if (!rtl::trim(t("CPF_CNPJ_CONSIGNATARIO")).empty()) {
        cnpj = "CNPJ:" + t("CPF_CNPJ_CONSIGNATARIO");
        if (!rtl::trim(t("RG_INSC_CONSIGNATARIO")).empty()) cnpj += " I.E.:" + t("RG_INSC_CONSIGNATARIO");
    }
    imprime(p, 23, 18, cnpj, kComp17);
    // With a rate of zero the base, rate and tax boxes are all left blank instead of showing
    // zeros.
    if (f.fieldByName("ALIQUOTA").asFloat() > 0) {
        imprime(p, 35, 59, formata(f.fieldByName("BASE_CALCULO"), Fmt::Decimal2), kNormal);
        imprime(p, 35, 68, rtl::formatFloat("0.0", f.fieldByName("ALIQUOTA").asFloat()), kNormal);
        imprime(p, 35, 79, formata(f.fieldByName("VALOR_ICMS"), Fmt::Decimal2), kNormal);
    }
    // The values fill DadosObservacao by position, and the first five are all strings, so a
    // swapped pair would compile and print under the wrong label. A null insurance party is passed
    // as -1, which observacaoImpressa prints without a name.
    std::string obs = observacaoImpressa({t("OBSERVACAO"), t("NUMERO_RNTRC"), t("SEGURADORA"), t("NUMERO_APOLICE"),
                                          t("AVERBACAO"),
                                          f.fieldByName("RESPONSAVEL_SEGURO").isNull()
                                              ? -1
                                              : int(f.fieldByName("RESPONSAVEL_SEGURO").asInteger())});
    // The observation lines are spaced at 8 lines per inch; the form goes on at 6 after them.
    p.EspacoLinhas(kCortesObservacao[0][0], print::Oito);
    for (auto [linha, coluna, inicio] : kCortesObservacao)
        imprime(p, linha, coluna, rtl::copy(obs, inicio, inicio == 1 ? 54 : 56), kComp20);
    // The return to normal spacing is taken from the last table row, 46 + 1 = 47, so it follows
    // when rows are added to the table.
    p.EspacoLinhas(std::end(kCortesObservacao)[-1][0] + 1, print::Seis);
}

void ImprimeConferencia(MatrixPrinter& p, TF_Fretes_CTRC& l) {
    data::Query& r = *l.Q_Relatorio;
    // Taken once at the start, so the query and the marking on either exit path use the same bill.
    data::Value id = l.Q_Fretes.fieldValue("ID_FRETE_CTRC");
    // One reading of the clock serves all pages, so header and footer dates agree even when
    // printing runs past midnight.
    rtl::DateTime hoje = rtl::now();
    std::string dia = rtl::formatDateTime("dd", hoje), ano = rtl::formatDateTime("yyyy", hoje);
    std::string mes = rtl::upper(Rotinas::MesExtenso(hoje.month()));
    std::string cidade = l.Q_Empresa->locate("CODIGO_EMPRESA", data::Value(l.Empresa()))
                             ? l.Q_Empresa->fieldByName("CIDADE").asString()
                             : "";
    // Reads the observation from the row r stands on at the time of the call, so it must run
    // before the loop moves on from a full page.
    auto rodape = [&] {
        imprime(p, 45, 2, r.fieldByName("OBSERVACAO").asString(), kComp17);
        imprime(p, 45, 114, cidade, kComp17);
        imprime(p, 45, 131, " / ", kComp17);
        imprime(p, 45, 134, dia, kComp17);
        imprime(p, 45, 137, "DE", kComp17);
        imprime(p, 45, 140, mes, kComp17);
        imprime(p, 45, 150, "DE", kComp17);
        imprime(p, 45, 153, ano, kComp17);
    };
    // Opened outside the try: if this call throws, neither the marking nor Fechar runs.
    p.Abrir();
    try {
        r.close();
        r.paramByName("ID_FRETE_CTRC").setValue(id);
        r.open();
        int linha = 0;
        // True while the next row still has to start a page; false means a page has been started
        // and still owes its footer.
        bool cabecalho = true;
        for (r.first(); !r.eof(); r.next()) {
            if (cabecalho) {
                p.ImpF(1, 1, " ", kComp12);
                imprime(p, 3, 60, "PLACA:", kComp17);
                imprime(p, 3, 68, r.fieldByName("PLACA").asString(), kComp17);
                imprime(p, 4, 123, r.fieldByName("CIDADE_EMPRESA").asString(), kComp17);
                imprime(p, 4, 151, rtl::formatFloat("000000", r.fieldByName("NUMERO_MANIFESTO").asFloat()), kComp12);
                imprime(p, 5, 122, dia, kComp17);
                imprime(p, 5, 125, "DE", kComp17);
                imprime(p, 5, 128, mes, kComp17);
                imprime(p, 5, 141, "DE", kComp17);
                imprime(p, 5, 144, ano, kComp17);
                linha = 9;
                cabecalho = false;
            }
            imprime(p, linha, 2, r.fieldByName("NUMERO_CTRC").asString(), kComp17);
            imprime(p, linha, 17, r.fieldByName("SERIE_CONHECIMENTO").asString(), kComp17);
            imprime(p, linha, 25, r.fieldByName("NOTA_SAIDA").asString(), kComp17);
            imprime(p, linha, 39, r.fieldByName("SERIE_NOTA").asString(), kComp17);
            imprime(p, linha, 58, rtl::formatFloat("0.00", r.fieldByName("VALOR_TOTAL").asFloat()), kComp17, 0, true);
            imprime(p, linha, 65, r.fieldByName("EMPRESA").asString(), kComp17);
            imprime(p, linha, 115, r.fieldByName("CLIENTE").asString(), kComp17);
            if (++linha > 41) {
                rodape();
                p.Novapagina();
                cabecalho = true;
            }
        }
        // Closes a partly filled last page. With exactly 33 rows the loop has already printed the
        // footer and set cabecalho, so none is added; with 34 the second page gets its footer
        // here.
        if (!r.isEmpty() && !cabecalho) rodape();
    } catch (...) {
        // Repeats the closing steps of the normal path before passing the error on, so a change to
        // one copy belongs in the other too.
        l.Q_Imprime->close();
        l.Q_Imprime->paramByName("ID_FRETE_CTRC").setValue(id);
        l.Q_Imprime->execSql();
        confirma();
        p.Fechar();
        throw;
    }
    l.Q_Imprime->close();
    l.Q_Imprime->paramByName("ID_FRETE_CTRC").setValue(id);
    l.Q_Imprime->execSql();
    confirma();
    p.Fechar();
}

} // namespace frete
