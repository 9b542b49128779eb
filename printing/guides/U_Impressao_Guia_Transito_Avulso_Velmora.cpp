// Transit guides of the Velmora forms: product rows, observation pieces, filler lines
// and the closing block of every sheet.
#include <array>
#include <memory>
#include <string>

#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/guides/Guias.h"

namespace printing {

namespace {

struct Pos {
    int l, c;
};

// First body line, body lines per sheet, body columns and the closing block's 20 places.
struct Layout {
    int F, L;
    int descricao, peso, quantidade, natureza;
    std::array<Pos, 20> bloco;
};

const Layout NaoComestivel{17, 17, 8, 80, 103, 122,
                           {{{35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122}, {37, 37}, {37, 107}, {39, 37},
                             {39, 107}, {42, 49}, {42, 107}, {44, 36}, {44, 107}, {46, 49}, {46, 107}, {48, 104},
                             {50, 64}, {50, 101}, {50, 115}, {50, 150}}}};
const Layout Comestivel{17, 18, 8, 80, 103, 122,
                        {{{36, 30}, {36, 60}, {36, 80}, {36, 103}, {36, 122}, {38, 37}, {38, 107}, {40, 37},
                          {40, 107}, {42, 49}, {42, 107}, {44, 37}, {44, 107}, {46, 49}, {46, 107}, {49, 104},
                          {51, 64}, {51, 101}, {51, 115}, {51, 150}}}};
const Layout Fannor{17, 12, 8, 85, 106, 130,
                    {{{29, 30}, {29, 60}, {29, 85}, {29, 106}, {29, 132}, {33, 37}, {33, 107}, {35, 37}, {35, 107},
                      {37, 40}, {37, 107}, {39, 34}, {39, 107}, {41, 49}, {41, 107}, {43, 85}, {47, 62}, {47, 101},
                      {47, 117}, {47, 150}}}};
const Layout Dolvik{16, 18, 8, 80, 103, 122,
                    {{{35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122}, {37, 37}, {37, 106}, {39, 37}, {39, 106},
                      {41, 49}, {41, 106}, {43, 36}, {43, 106}, {45, 49}, {45, 106}, {47, 99}, {50, 64}, {50, 101},
                      {50, 115}, {50, 150}}}};

constexpr int Peca = 120;
// Eight pieces fit the body; a longer text keeps its first 960 characters.
constexpr int MaxPecas = 8;

TF_Rel_Nota_Avulsa_Certificado_Inspecao& janela(JanelaGuia* endereco)
{
    // A null address and an empty handle both end here, before anything is printed.
    if (!endereco || !*endereco) throw rtl::Exception("Janela do certificado não criada.");
    return **endereco;
}

// Prints one guide and serves for one call of imprime, which leaves its totals and line counter as
// they stood at the end. It keeps references to the window and the layout, so both must outlive
// it.
class Guia {
public:
    Guia(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w, const Layout& l, bool serie3) : w_(w), g_(l), serie3_(serie3) {}

    void imprime()
    {
        data::Query& q = *w_.Q_Relatorio;
        q.first();
        // Taken once from the first row, so the closing block of every sheet names the same
        // consignee and shipper. The block's other query fields come from the row that is current
        // when it is printed.
        consignatario_ = q.fieldByName("CONSIGNATARIO").asString();
        embarcador_ = q.fieldByName("EMBARCADOR").asString();
        observacao_ = observacoes();
        int n = rtl::length(observacao_);
        // Rounds up to whole lines: 250 characters give (250 + 119) / 120 = 3.
        P_ = (n + Peca - 1) / Peca;
        // Last line before those reserved for the observations: with F = 17, L = 17 and three
        // pieces it is 30, which leaves 31 to 33 for them.
        E_ = g_.F + g_.L - 1 - P_;
        linha_ = g_.F;
        int linhas = 0;

        while (!q.eof()) {
            ++linhas;
            // Tested before the row is printed, so a sheet that is exactly full is not broken
            // unless another row follows.
            if (linha_ == fim()) quebra();
            imp(linha_, g_.descricao, q.fieldByName("DESCRICAO").asString());
            double peso = q.fieldByName("PESO").asFloat(), quantidade = q.fieldByName("QUANTIDADE").asFloat();
            imp(linha_, g_.peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso), 15));
            imp(linha_, g_.quantidade, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade), 10));
            imp(linha_, g_.natureza, q.fieldByName("NATUREZA_VOLUME").asString());
            quantidade_ += quantidade;
            peso_ += peso;
            q.next();
            ++linha_;
            w_.VerificaDiversos();
            // The count covers the whole guide and quebra does not reset it, so this can hold only
            // once, on the first sheet. With L = 17 and three pieces, row 14 triggers it and the
            // pieces fill the last three lines.
            if (P_ != 0 && linhas == g_.L - P_)
                while (!observacao_.empty()) peca();
        }

        // With an equal count the pieces are already on the full sheet, and reloading them would
        // open another one. With more rows than that the text is printed again on the last sheet.
        if (linhas != g_.L - P_) observacao_ = observacoes();
        while (!observacao_.empty() || linha_ < fim()) {
            if (linha_ == fim()) {
                quebra();
            } else if (linha_ <= E_) {
                // Filler stops at E_ so that the pieces end on the last body line. When the rows
                // already went past E_, the pieces start at once and those left over go to a
                // further sheet.
                imp(linha_, 8, Rotinas::ReplicateChar(U'x', Peca));
                ++linha_;
            } else if (!observacao_.empty()) {
                peca();
            } else {
                // Reached when only some of the pieces fell on this sheet: the lines after them
                // stay blank.
                ++linha_;
            }
        }
        bloco();
    }

private:
    int fim() const { return g_.F + g_.L; }

    void imp(int linha, int coluna, const std::string& texto) { w_.RDprint1.ImpF(linha, coluna, texto, {print::comp17}); }

    std::string observacoes() const { return rtl::copy(rtl::trim(w_.Memo1->text()), 1, Peca * MaxPecas); }

    void peca()
    {
        imp(linha_, 8, w_.RemoveChar(rtl::trim(rtl::copy(observacao_, 1, Peca))));
        // Cuts a fixed 120 characters whatever the trimming did to the printed piece, so the
        // number of lines used stays equal to P_.
        observacao_ = rtl::copy(observacao_, Peca + 1, rtl::length(observacao_));
        ++linha_;
    }

    void quebra()
    {
        // The block belongs to the sheet being closed and prints its totals, so it has to come
        // before the new page and before the totals are zeroed.
        bloco();
        w_.RDprint1.Novapagina();
        linha_ = g_.F;
        peso_ = quantidade_ = 0;
    }

    void bloco()
    {
        data::Query& q = *w_.Q_Relatorio;
        auto item = [&](int n, const std::string& texto) {
            // Items count from 1: item(3) reads bloco[2], which is {35, 80} in NaoComestivel, the
            // column of the weights.
            const Pos& p = g_.bloco[std::size_t(n - 1)];
            imp(p.l, p.c, texto);
        };
        // Read once, so day, month and year agree even if midnight passes during printing.
        rtl::DateTime hoje = rtl::now();
        std::string serie = w_.edSerie->text();
        item(1, q.fieldByName("NOTAS").asString());
        item(2, serie3_ && serie == "1" ? std::string("3") : serie);
        item(3, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso_), 15));
        item(4, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade_), 10));
        if (w_.edGrau1->text() != "0") item(5, w_.edGrau1->text() + " " + w_.edGrau2->text());
        item(6, q.fieldByName("PONTO_EMBARQUE").asString());
        item(7, q.fieldByName("REMETENTE").asString());
        item(8, "VELMORA");
        item(9, consignatario_);
        // A number typed in the window wins over the query's; one made of blanks counts as empty.
        item(10, "SIF - " + (rtl::trim(w_.EdtSif->text()).empty() ? q.fieldByName("SIF").asString()
                                                                   : w_.EdtSif->text()));
        item(11, embarcador_);
        item(12, w_.edMeioTransporte->text().empty() ? "ROD: " + w_.edPlaca->text() : w_.edMeioTransporte->text());
        item(13, q.fieldByName("DESTINO").asString());
        rtl::DateTime lacre = w_.AdrockDateTimeEdit3->dateOr();
        // A time part of zero is taken as no time given, so a seal set at exactly midnight prints
        // nothing here.
        if (lacre.timeOnly().value != 0) item(14, rtl::formatDateTime(rtl::formatSettings().longTimeFormat, lacre));
        item(15, w_.edNumeroLacre->text());
        item(16, rtl::formatFloat("00", w_.edVias->valueOr(0)));
        item(17, Rotinas::PadLeftSpaces(q.fieldByName("PONTO_EMBARQUE").asString(), 30));
        item(18, rtl::formatDateTime("dd", hoje));
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        item(19, Rotinas::MesExtenso(d.mes));
        item(20, rtl::formatDateTime("yyyy", hoje));
    }

    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    const Layout& g_;
    bool serie3_;
    std::string consignatario_, embarcador_, observacao_;
    int P_ = 0, E_ = 0, linha_ = 0;
    double peso_ = 0, quantidade_ = 0;
};

// NVL makes a product with a null COMESTIVEL count as 0.
const char* const ConsultaPadrao = "SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ";

} // namespace

void Impressao_Guia_Transito_Avulso_Velmora(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = janela(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    // Only a result of 1 selects Comestivel; every other value falls to NaoComestivel. Both are
    // constants of the namespace, so the reference kept by Guia stays valid.
    Guia(w, w.VerificaProdutoComestivelNaoComestivel(ConsultaPadrao) == 1 ? Comestivel : NaoComestivel, true).imprime();
}

void Impressao_Guia_Transito_Avulso_Velmora_Fannor(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = janela(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    // The result chooses nothing here, since this form has a single layout.
    w.VerificaProdutoComestivelNaoComestivel(ConsultaPadrao);
    Guia(w, Fannor, true).imprime();
}

void ImpressaoGuiaTransitoAvulsoVelmoraDolvik(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = janela(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    w.VerificaProdutoComestivelNaoComestivel("SELECT /*PRG#8275*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    // With false the series is printed as typed; the other two forms print "3" for a series "1".
    Guia(w, Dolvik, false).imprime();
}

} // namespace printing
