// The window's print blocks: every box of a certificate or guide sheet around its product list.
#include <array>

#include "framework/routines/Sessao.h"
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "printing/certificates/U_Rel_Certificado_Sanitario.h"

namespace {

// A cell of the layout table. Only the line is tested for 0, so a left-out cell is written as {}.
struct Pos {
    int l = 0, c = 0;   // 0: not printed in the layout
};

// Comp17 is the default font of the boxes; Normal is passed explicitly for the place and date.
const print::FontSet Comp17{print::comp17};
const print::FontSet Normal{print::normal};

} // namespace

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitario()
{
    ImprimeTotaisCertificadoOuXimber(false);
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoXimber()
{
    ImprimeTotaisCertificadoOuXimber(true);
}

// Prints the boxes from one table of positions, with a row per item and a column per layout. The
// items are the same for the four layouts; an empty cell leaves an item out, and a condition
// chooses between alternatives. Moving a box means changing one cell, while inserting a row shifts
// the item numbers used in the calls below.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoOuXimber(bool ximber)
{
    // Columns: certificate other, certificate METODO_C, Ximber other, Ximber METODO_C.
    static const std::array<std::array<Pos, 4>, 27> tabela{{
        {{{23, 32}, {23, 24}, {23, 32}, {23, 25}}},      // 1 invoice numbers
        {{{23, 60}, {23, 44}, {23, 60}, {23, 55}}},      // 2 series
        {{{23, 76}, {23, 66}, {23, 76}, {23, 71}}},      // 3 weight total
        {{{23, 97}, {23, 87}, {23, 97}, {23, 92}}},      // 4 quantity total
        {{{23, 113}, {23, 103}, {23, 113}, {23, 107}}},  // 5 temperature
        {{{}, {26, 31}, {}, {24, 31}}},                  // 6 place of shipment
        {{{}, {26, 95}, {}, {24, 95}}},                  // 7 sender
        {{{}, {28, 97}, {}, {26, 97}}},                  // 8 shipper
        {{{}, {}, {}, {26, 41}}},                        // 9 origin with SIF
        {{{26, 37}, {26, 37}, {26, 37}, {26, 37}}},      // 10 company city (flag 1)
        {{{26, 103}, {26, 103}, {26, 103}, {26, 103}}},  // 11 company name (flag 1)
        {{{27, 33}, {27, 25}, {27, 33}, {25, 28}}},      // 12 "XIMBER"
        {{{27, 103}, {27, 89}, {27, 103}, {25, 98}}},    // 13 "DIVERSOS" consignee
        {{{26, 95}, {27, 99}, {27, 103}, {25, 98}}},     // 14 consignee
        {{{28, 47}, {28, 47}, {28, 47}, {28, 47}}},      // 15 registration (flag 1)
        {{{28, 103}, {28, 103}, {28, 103}, {28, 103}}},  // 16 company name (flag 1)
        {{{29, 39}, {29, 39}, {29, 39}, {29, 39}}},      // 17 "Rodoviário - " transport (flag 1)
        {{{29, 35}, {29, 28}, {28, 35}, {27, 30}}},      // 18 plain transport (flag not 1)
        {{{29, 96}, {29, 96}, {27, 92}, {27, 92}}},      // 19 "DIVERSOS" destination
        {{{29, 96}, {29, 92}, {29, 96}, {27, 92}}},      // 20 destination
        {{{30, 47}, {30, 38}, {30, 47}, {28, 40}}},      // 21 seal time
        {{{30, 100}, {30, 89}, {30, 100}, {28, 96}}},    // 22 seal number
        {{{31, 87}, {31, 79}, {31, 87}, {29, 80}}},      // 23 copies
        {{{}, {}, {}, {32, 25}}},                        // 24 place
        {{{34, 94}, {34, 87}, {34, 94}, {32, 77}}},      // 25 day
        {{{34, 106}, {34, 97}, {34, 106}, {32, 95}}},    // 26 month
        {{{34, 135}, {34, 122}, {34, 135}, {32, 126}}},  // 27 year
    }};
    // The null test comes first so that string() is read only from a setting that has a value.
    data::Value metodo = U_KALDO::ConfigValue("calculo_faturamento");
    bool metodoC = !metodo.isNull() && metodo.string() == "METODO_C";
    // Gives the column index of the table: a certificate is 0 or 1, a Ximber guide 2 or 3, the odd
    // one being METODO_C. A Ximber guide under METODO_C is 2 + 1 = 3, the last column.
    int layout = (ximber ? 2 : 0) + (metodoC ? 1 : 0);
    bool dados = ImprimeDadosCertificado();
    rtl::DateTime hoje = rtl::now();

    auto imp = [&](int item, bool condicao, const std::string& texto, print::FontSet fontes = Comp17) {
        const Pos& p = tabela[std::size_t(item - 1)][std::size_t(layout)];
        if (condicao && p.l) RDprint1.ImpF(p.l, Col + p.c, texto, fontes);
    };
    imp(1, true, Q_Relatorio->fieldByName("NOTAS").asString());
    imp(2, true, edSerie->text());
    // Weight is written with three decimals in a width of 15, quantity with two in a width of 10.
    imp(3, true, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", Total_Peso), 15));
    imp(4, true, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", Total_Quantidade), 10));
    imp(5, true, edGrau1->text() + " " + edGrau2->text());
    imp(6, true, Q_Relatorio->fieldByName("PONTO_EMBARQUE").asString());
    imp(7, true, Q_Relatorio->fieldByName("REMETENTE").asString());
    imp(8, true, Q_Relatorio->fieldByName("EMBARCADOR").asString());
    // Row index 8 is item 9, which has a position only in layout 3. Testing the cell here avoids
    // building the origin text for the other layouts.
    if (tabela[8][std::size_t(layout)].l) imp(9, true, OrigemComSif());
    imp(10, dados, NFe_CIDADE);
    imp(11, dados, NFe_NOME_EMPRESA);
    imp(12, true, "XIMBER");
    // Items 13 and 14 have opposite conditions, so a sheet gets either the fixed word or the
    // consignee, each at its own position. Items 19 and 20 do the same for the destination.
    imp(13, ImprimeDiversos, "DIVERSOS");
    imp(14, !ImprimeDiversos, Consignatario_Ini);
    imp(15, dados, "S.I.F. " + Sifs.certificado);
    imp(16, dados, NFe_NOME_EMPRESA);
    // The flag decides both the wording and the place of the transport: with it the text has the
    // road prefix and uses row 17, without it the bare text uses row 18.
    imp(17, dados, "Rodoviário - " + edMeioTransporte->text());
    imp(18, !dados, edMeioTransporte->text());
    imp(19, ImprimeDiversos, "DIVERSOS");
    imp(20, !ImprimeDiversos, Q_Relatorio->fieldByName("DESTINO").asString());
    imp(21, true, HoraLacre());
    imp(22, true, edNumeroLacre->text());
    imp(23, true, Vias());
    imp(24, true, Local(), Normal);
    // Day, month and year come from the single reading of the clock taken above, so a job running
    // past midnight can't mix two dates.
    imp(25, true, rtl::formatDateTime("dd", hoje), Normal);
    imp(26, true, U_KALDO::NomeMes(hoje.month()), Normal);
    imp(27, true, rtl::formatDateTime("yyyy", hoje), Normal);
}

// The certificate and the transit guide share one block here, so a change to the guide's positions
// moves the certificate's boxes too.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitarioBexmor()
{
    ImprimeTotaisGuiaTransitoBexmor();
}

// Positions are fixed in the calls, as this form has a single layout that ignores the billing
// method. Unlike the table-driven block, it prints no weight or quantity totals.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoBexmor()
{
    bool dados = ImprimeDadosCertificado();
    rtl::DateTime hoje = rtl::now();
    auto imp = [&](int l, int c, const std::string& t, print::FontSet f = Comp17) { RDprint1.ImpF(l, Col + c, t, f); };
    imp(38, 25, Q_Relatorio->fieldByName("NOTAS").asString());
    imp(38, 83, edSerie->text());
    imp(38, 135, edGrau1->text() + " " + edGrau2->text());
    imp(41, 34, Q_Relatorio->fieldByName("PONTO_EMBARQUE").asString());
    imp(41, 101, Q_Relatorio->fieldByName("REMETENTE").asString());
    imp(42, 103, ImprimeDiversos ? std::string("DIVERSOS") : Consignatario_Ini);
    if (dados) {
        imp(43, 41, "S.I.F. " + Sifs.bexmor);
        imp(43, 41, NFe_NOME_EMPRESA);
    } else {
        imp(43, 41, OrigemComSif());
    }
    imp(43, 100, Q_Relatorio->fieldByName("EMBARCADOR").asString());
    // Both wordings share one position here, so Transporte picks the text and no second call is
    // needed.
    imp(44, 33, Transporte(dados));
    imp(44, 98, ImprimeDiversos ? std::string("DIVERSOS") : Q_Relatorio->fieldByName("DESTINO").asString());
    imp(45, 48, HoraLacre());
    imp(46, 30, edNumeroLacre->text());
    imp(47, 99, Vias());
    imp(51, 68, Local(), Normal);
    imp(51, 114, rtl::formatDateTime("dd", hoje), Normal);
    imp(51, 125, U_KALDO::NomeMes(hoje.month()), Normal);
    imp(51, 151, rtl::formatDateTime("yyyy", hoje), Normal);
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoMurvane()
{
    bool dados = ImprimeDadosCertificado();
    // This guide is dated by the invoice's issue date from the report query, where the other
    // blocks use the current day. A reprint on a later day therefore keeps the same date.
    rtl::DateTime emissao = Q_Relatorio->fieldByName("DATA_EMISSAO").asDateTime();
    auto imp = [&](int l, int c, const std::string& t, print::FontSet f = Comp17) { RDprint1.ImpF(l, Col + c, t, f); };
    imp(24, 25, Q_Relatorio->fieldByName("NOTAS").asString());
    imp(24, 55, edSerie->text());
    imp(24, 71, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", Total_Peso), 15));
    imp(24, 89, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", Total_Quantidade), 10));
    imp(24, 107, edGrau1->text() + " " + edGrau2->text());
    imp(27, 28, Q_Relatorio->fieldByName("PONTO_EMBARQUE").asString());
    imp(27, 88, Q_Relatorio->fieldByName("REMETENTE").asString());
    imp(29, 90, Q_Relatorio->fieldByName("EMBARCADOR").asString());
    // An origin typed in the window wins; only when that edit is empty is the text built from the
    // query and the SIF edit.
    imp(29, 36, edtEstabelecimentoOrigem->text().empty() ? OrigemComSif() : edtEstabelecimentoOrigem->text());
    if (dados) {
        imp(29, 37, NFe_CIDADE);
        imp(29, 103, NFe_NOME_EMPRESA);
    }
    imp(28, 26, "MURVANE - S.I.F.: " + Sifs.murvane);
    imp(28, 90, ImprimeDiversos ? std::string("DIVERSOS") : Consignatario_Ini);
    if (dados) {
        imp(29, 47, "S.I.F. " + Sifs.murvane);
        imp(29, 103, NFe_NOME_EMPRESA);
        imp(30, 39, "Rodoviário - " + edMeioTransporte->text());
    } else {
        imp(30, 27, edMeioTransporte->text());
    }
    imp(30, 87, ImprimeDiversos ? std::string("DIVERSOS") : Q_Relatorio->fieldByName("DESTINO").asString());
    imp(31, 38, HoraLacre());
    imp(31, 89, edNumeroLacre->text());
    imp(32, 78, Vias());
    imp(35, 28, Local(), Normal);
    imp(35, 73, rtl::formatDateTime("dd", emissao), Normal);
    imp(35, 96, U_KALDO::NomeMes(emissao.month()), Normal);
    imp(35, 121, rtl::formatDateTime("yyyy", emissao), Normal);
}

// True only for a stored 1: an empty result, a null field or another number all give false. The
// order of the tests matters, since the field is read only after the query is known to have a row.
bool TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeDadosCertificado() const
{
    return !Q_Verifica_Imprime_Dados->isEmpty() &&
           !Q_Verifica_Imprime_Dados->fieldByName("IMPRIME_DADOS_CERTIFICADO").isNull() &&
           Q_Verifica_Imprime_Dados->fieldByName("IMPRIME_DADOS_CERTIFICADO").asInteger() == 1;
}

std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::OrigemComSif() const
{
    // With the origin "ABC" and the edit holding "12" this gives "ABC- S.I.F 12".
    return Q_Relatorio->fieldByName("ESTABELECIMENTO_ORIGEM").asString() + "- S.I.F " + EdtSif->text();
}

std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::Transporte(bool dados) const
{
    // For a transport of "TRUCK" the result is "Rodoviário - TRUCK" with the flag and "TRUCK"
    // without it.
    return dados ? "Rodoviário - " + edMeioTransporte->text() : edMeioTransporte->text();
}

std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::HoraLacre() const
{
    return rtl::timeToStr(AdrockDateTimeEdit3->dateOr());
}

std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::Vias() const
{
    // Two digits at least: 3 copies print as "03", and an edit without a value prints "00".
    return rtl::formatFloat("00", edVias->valueOr(0));
}

std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::Local() const
{
    // The city is padded to 24 before the comma is added, so the comma keeps its column for
    // shorter names and leads on to the date printed after it.
    return Rotinas::PadLeftSpaces(Q_Relatorio->fieldByName("CIDADE").asString(), 24) + ",";
}
