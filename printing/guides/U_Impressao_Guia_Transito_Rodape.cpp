// Transit guides with a sheet footer (Strovak, Pelqua, Gandrel, Tavesk): product rows,
// observation lines filled with asterisks, filler lines and the footer on every sheet.
#include <array>
#include <memory>
#include <string>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/certificates/Certificados.h"
#include "printing/guides/Guias.h"

namespace printing {

namespace {

struct Pos {
    int l = 0, c = 0;   // 0: not printed
};

// The values index Layout::rodape, so the order here and in every layout table must stay the same:
// Vias is 15 and reads {34, 78} in StrovakNaoComestivel. Itens comes last and gives the size of
// the array.
enum Item {
    Notas, Serie, Peso, Quantidade, Graus, Embarque, Remetente, Marca, Consignatario, Origem, Embarcador,
    Transporte, Destino, HoraLacre, Lacre, Vias, Local, Dia, Mes, Ano, Itens
};

// F is the first body line, N the number of body lines and W the width of an observation or filler
// line. The tables fill the members by position, and a footer list that is too short still
// compiles, leaving its last items unprinted.
struct Layout {
    int F, N, descricao, peso, quantidade, natureza, W, colunaObs, colunaContinua;
    int corteConsignatario;           // 0: whole
    std::array<Pos, Itens> rodape;
    const char* sif;                  // the plant's SIF setting, labelled for a blank mark; nullptr: the mark as is
};

const Layout StrovakNaoComestivel{15, 9, 8, 70, 90, 110, 128, 8, 125, 0,
                                  {{{25, 25}, {25, 57}, {25, 70}, {25, 90}, {25, 110}, {27, 32}, {27, 92}, {28, 30},
                                    {28, 97}, {29, 37}, {29, 95}, {31, 30}, {31, 90}, {32, 39}, {32, 92}, {34, 78},
                                    {36, 50}, {36, 95}, {36, 108}, {36, 134}}},
                                  nullptr};
const Layout StrovakComestivel{16, 12, 8, 70, 90, 114, 128, 8, 125, 0,
                               {{{29, 32}, {29, 63}, {29, 70}, {29, 90}, {29, 114}, {31, 27}, {31, 98}, {33, 26},
                                 {33, 103}, {35, 35}, {35, 102}, {37, 28}, {37, 97}, {39, 36}, {39, 100}, {41, 75},
                                 {49, 50}, {49, 92}, {49, 103}, {49, 134}}},
                               nullptr};
const Layout Pelqua{12, 12, 13, 75, 95, 119, 125, 13, 125, 34,
                    {{{24, 33}, {24, 64}, {24, 75}, {24, 95}, {24, 119}, {25, 36}, {25, 100}, {26, 34}, {26, 104},
                      {27, 44}, {27, 102}, {28, 36}, {28, 97}, {29, 45}, {29, 101}, {30, 87}, {33, 38}, {33, 84},
                      {33, 95}, {33, 132}}},
                    nullptr};
const Layout Gandrel{14, 16, 5, 76, 97, 110, 132, 5, 125, 0,
                     {{{31, 22}, {31, 53}, {31, 76}, {31, 97}, {31, 110}, {34, 34}, {34, 90}, {35, 34}, {35, 90},
                       {36, 34}, {36, 90}, {38, 34}, {38, 90}, {39, 34}, {39, 90}, {40, 61}, {44, 39}, {44, 84},
                       {44, 105}, {44, 130}}},
                     "SifGandrel"};
// The empty entry is Local: this form prints no city before the date.
const Layout Tavesk{15, 10, 4, 76, 96, 113, 133, 4, 124, 0,
                    {{{26, 19}, {26, 52}, {26, 76}, {26, 96}, {26, 113}, {28, 33}, {28, 89}, {29, 33}, {29, 89},
                      {30, 33}, {30, 89}, {31, 33}, {31, 89}, {32, 33}, {32, 89}, {34, 69}, {}, {36, 94}, {36, 107},
                      {36, 130}}},
                    "SifTavesk"};

// Prints one guide: rows, observations and filler share one line counter, and quebra or the end of
// imprime closes each sheet with rodape. The footer takes its totals from the window, so imprime
// must pass them on after every row. Window and layout are held by reference and have to outlive
// the object.
class Guia {
public:
    Guia(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w, const Layout& g) : w_(w), g_(g), q_(*w.Q_Relatorio) {}

    void imprime()
    {
        q_.first();
        consignatario_ = q_.fieldByName("CONSIGNATARIO").asString();
        // Shortened before it is stored, so the footer and the window's Consignatario_Ini both get
        // the cut name.
        if (g_.corteConsignatario) consignatario_ = rtl::copy(consignatario_, 1, g_.corteConsignatario);
        std::string destino = q_.fieldByName("DESTINO").asString();
        linha_ = g_.F;
        while (!q_.eof()) {
            // Checked before printing, so a sheet filled by the last product is not broken here.
            if (cheia()) quebra(true);
            double peso = q_.fieldByName("PESO").asFloat(), quantidade = q_.fieldByName("QUANTIDADE").asFloat();
            imp(linha_, g_.descricao, q_.fieldByName("DESCRICAO").asString());
            imp(linha_, g_.peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso), 15));
            imp(linha_, g_.quantidade, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade), 10));
            imp(linha_, g_.natureza, q_.fieldByName("NATUREZA_VOLUME").asString());
            quantidade_ += quantidade;
            peso_ += peso;
            q_.next();
            // ultima_ keeps the line just printed while linha_ moves to the next free one.
            ultima_ = linha_++;
            w_.Consignatario_Ini = consignatario_;
            w_.Destino_Ini = destino;
            // These are the figures the footer prints. They must be current before the next turn
            // of the loop, which may break the sheet at once.
            w_.Total_Quantidade = quantidade_;
            w_.Total_Peso = peso_;
            w_.VerificaDiversos();
        }
        // The products filled the sheet and a memo follows, so this break still carries the
        // "CONTINUA..." mark. The breaks between observation lines do not.
        if (w_.Memo1->lineCount() >= 1 && cheia()) quebra(true);

        std::string obs = rtl::trim(U_KALDO::TextoEmLinhaUnica(rtl::trim(w_.Memo1->text())));
        if (!obs.empty()) obs = "OBS: " + obs;
        while (!obs.empty()) {
            if (cheia()) quebra(false);
            // The last piece is filled up with asterisks to the full width. In Pelqua, with W =
            // 125, a memo of 130 characters becomes 135 with its label: one full line, then 10
            // characters and 115 asterisks.
            imp(linha_++, g_.colunaObs, rtl::padRight(rtl::copy(obs, 1, g_.W), g_.W, U'*'));
            obs = rtl::copy(obs, g_.W + 1, rtl::length(obs));
        }
        while (!cheia()) imp(linha_++, g_.colunaObs, std::string(std::size_t(g_.W), '*'));
        // The filler above has used every free line, so the last sheet is closed with a full body.
        // Earlier sheets got their footer from quebra.
        rodape();
    }

private:
    // An equality is enough because each body line moves linha_ by one and is preceded by this
    // test. A step of two lines could jump past the limit and never break.
    bool cheia() const { return linha_ - g_.F == g_.N; }

    void imp(int linha, int coluna, const std::string& texto, print::FontSet f = {print::comp17})
    {
        w_.RDprint1.ImpF(linha, coluna, texto, f);
    }

    // Footer, "CONTINUA..." on the last body line after products, next sheet.
    void quebra(bool continua)
    {
        // Printed before Novapagina, as it belongs to the sheet being closed.
        rodape();
        // Breaks with this flag come only after products have filled the sheet, so ultima_ is the
        // last body line: in Tavesk, 15 + 10 - 1 = 24.
        if (continua) imp(ultima_, g_.colunaContinua, "CONTINUA...");
        w_.RDprint1.Novapagina();
        linha_ = g_.F;
        peso_ = quantidade_ = 0;
    }

    // With certificate data the text always opens with "RODOVIARIO". Without it that word appears
    // only when a plate stands alone: the plate gives "RODOVIARIO - plate", both fields give
    // "means - plate", and two blank fields give an empty text.
    std::string transporte(bool dados) const
    {
        std::string meio = w_.edMeioTransporte->text(), placa = w_.edPlaca->text();
        bool temMeio = !rtl::trim(meio).empty(), temPlaca = !rtl::trim(placa).empty();
        std::string t;
        if (dados) {
            t = "RODOVIARIO";
            if (temMeio) t += " - " + meio;
            if (temPlaca) t += " - " + placa;
        } else {
            if (temMeio) t = meio;
            if (temPlaca) {
                if (t.empty()) t = "RODOVIARIO";
                t += " - " + placa;
            }
        }
        return t;
    }

    void rodape()
    {
        auto item = [&](Item i, const std::string& texto, print::FontSet f = {print::comp17}) {
            const Pos& p = g_.rodape[i];
            // A line of 0 marks an item that the form has no place for.
            if (p.l) imp(p.l, p.c, texto, f);
        };
        bool dados = w_.ImprimeDadosCertificado();
        std::string marca = q_.fieldByName("MARCA").asString();
        item(Notas, q_.fieldByName("NOTAS").asString());
        item(Serie, w_.edSerie->text());
        // The window's totals: a sheet of observations repeats those of the sheet before.
        item(Peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", w_.Total_Peso), 15));
        item(Quantidade, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", w_.Total_Quantidade), 10));
        item(Graus, w_.edGrau1->text() + " " + w_.edGrau2->text());
        item(Embarque, q_.fieldByName("PONTO_EMBARQUE").asString());
        item(Remetente, q_.fieldByName("REMETENTE").asString());
        // Only layouts that name a setting replace a blank mark by the plant's number. The
        // variable itself is left alone, so Origem below still uses the mark from the query.
        item(Marca, g_.sif && rtl::trim(marca).empty() ? "SIF " + SifDaInstalacao(g_.sif) : marca);
        item(Consignatario, consignatario_);
        item(Origem, dados ? marca + " - S.I.F " + q_.fieldByName("SIF").asString()
                           : q_.fieldByName("ESTABELECIMENTO_ORIGEM").asString() + "- S.I.F " + w_.EdtSif->text());
        item(Embarcador, q_.fieldByName("EMBARCADOR").asString());
        item(Transporte, transporte(dados));
        item(Destino, q_.fieldByName("DESTINO").asString());
        rtl::DateTime lacre = w_.AdrockDateTimeEdit3->dateOr();
        // A zero time part counts as not filled in, so the place stays empty.
        if (lacre.timeOnly().value != 0) item(HoraLacre, rtl::formatDateTime(rtl::formatSettings().longTimeFormat, lacre));
        item(Lacre, w_.edNumeroLacre->text());
        item(Vias, rtl::formatFloat("00", w_.edVias->valueOr(0)));
        const print::FontSet normal{print::normal};
        item(Local, Rotinas::PadLeftSpaces(q_.fieldByName("CIDADE").asString(), 24) + ",", normal);
        // One reading of the clock serves day, month and year, so they cannot fall on different
        // dates.
        rtl::DateTime hoje = rtl::now();
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        item(Dia, rtl::formatDateTime("dd", hoje), normal);
        item(Mes, Rotinas::MesExtenso(d.mes), normal);
        item(Ano, rtl::formatDateTime("yy", hoje), normal);
    }

    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    const Layout& g_;
    data::Query& q_;
    std::string consignatario_;
    int linha_ = 0, ultima_ = 0;
    double peso_ = 0, quantidade_ = 0;
};

} // namespace

void ImpressaoGuiaTransitoAvulsoStrovak(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    // Nothing here sets layout_comestivel, so the window must hold the right value before the
    // call. Zero selects the first layout, any other value the second.
    Guia(w, w.layout_comestivel == 0 ? StrovakNaoComestivel : StrovakComestivel).imprime();
}

void ImpressaoGuiaTransitoAvulsoPelquaAlimentos(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    Guia(guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao), Pelqua).imprime();
}

void ImpressaoGuiaTransitoAvulsoGandrel(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    w.VerificaProdutoComestivelNaoComestivel("SELECT /*PRG#8939*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    // The check above does not choose the layout: this form has only one.
    Guia(w, Gandrel).imprime();
}

void ImpressaoGuiaTransitoAvulsoTavesk(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    w.VerificaProdutoComestivelNaoComestivel("SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    Guia(w, Tavesk).imprime();
}

} // namespace printing
