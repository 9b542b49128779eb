// Certificate forms with a sheet footer (Strovak, Pelqua, Gandrel, Tavesk): product rows,
// observation lines filled with asterisks, filler lines and the footer on every sheet.
#include <array>
#include <memory>

#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/certificates/Certificados.h"

namespace printing {

namespace {

// Line and column of one footer item; an empty {} in a layout table leaves the item off that form.
struct Pos {
    int l = 0, c = 0;   // 0: not printed
};

// Index into Layout::rodape, so the tables below must list their positions in exactly this order.
// Itens stays last because it gives the array's size; a new item in the middle would shift the
// positions of those after it in every table.
enum Item {
    Notas, Serie, Peso, Quantidade, Graus, Embarque, Remetente, Marca, Consignatario, Origem, Embarcador,
    Transporte, Destino, HoraLacre, Lacre, Vias, Local, Dia, Mes, Ano, Itens
};

struct Layout {
    int F, N, descricao, peso, quantidade, natureza, W, colunaObs, colunaContinua, linhaContinuaObs;
    std::size_t corteConsignatario;   // 0: whole
    std::array<Pos, Itens> rodape;
    const char* sif;                  // the plant's SIF setting, labelled for a blank mark; nullptr: the mark as is
};

const Layout Strovak{14, 10, 5, 78, 95, 111, 132, 5, 125, 25, 0,
                     {{{24, 20}, {24, 54}, {24, 78}, {24, 95}, {24, 111}, {26, 25}, {26, 93}, {27, 24}, {27, 94},
                       {28, 28}, {28, 93}, {29, 25}, {29, 92}, {30, 29}, {30, 93}, {31, 61}, {}, {33, 95},
                       {33, 105}, {33, 134}}},
                     nullptr};
// The one table here that shortens the consignee, to 34 characters.
const Layout Pelqua{12, 11, 7, 75, 95, 120, 130, 7, 125, 25, 34,
                    {{{24, 25}, {24, 55}, {24, 75}, {24, 95}, {24, 120}, {26, 25}, {26, 87}, {27, 23}, {27, 89},
                      {28, 32}, {28, 88}, {29, 25}, {29, 84}, {30, 32}, {30, 87}, {31, 64}, {}, {34, 87}, {34, 95},
                      {34, 132}}},
                    nullptr};
const Layout Gandrel{14, 16, 5, 76, 97, 110, 132, 5, 125, 33, 0,
                     {{{31, 22}, {31, 53}, {31, 76}, {31, 97}, {31, 110}, {34, 34}, {34, 90}, {35, 34}, {35, 90},
                       {36, 34}, {36, 90}, {38, 34}, {38, 90}, {39, 34}, {39, 90}, {40, 61}, {}, {44, 76}, {44, 100},
                       {44, 120}}},
                     "SifGandrel"};
// The one table here with a position for Local, so the town is printed on this form alone.
const Layout TaveskComestivel{15, 10, 4, 72, 92, 109, 132, 4, 124, 25, 0,
                              {{{25, 22}, {25, 55}, {25, 72}, {25, 92}, {25, 109}, {27, 33}, {27, 89}, {28, 33},
                                {28, 89}, {29, 33}, {29, 89}, {30, 33}, {30, 89}, {31, 33}, {31, 89}, {33, 71},
                                {35, 62}, {35, 94}, {35, 107}, {35, 130}}},
                              "SifTavesk"};
// The empty positions leave out Embarque, Marca, Origem, Transporte, Vias and Local.
const Layout TaveskOutros{12, 12, 4, 76, 96, 113, 132, 4, 124, 25, 0,
                          {{{25, 22}, {25, 55}, {25, 76}, {25, 96}, {25, 113}, {}, {27, 89}, {}, {28, 89}, {},
                            {29, 89}, {}, {30, 89}, {31, 33}, {31, 89}, {}, {}, {35, 75}, {35, 103}, {35, 121}}},
                          "SifTavesk"};

// Prints one certificate in one run of executa. The sums start at zero with the object and executa
// does not clear them first, so each certificate needs a new object. The layout is held by
// reference and must outlive it, which the constants above do.
class Impressao {
public:
    // `deslocamento`: lines added to every footer line (and the observation-break line).
    Impressao(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w, const Layout& g, int deslocamento = 0)
        : w_(w), g_(g), q_(*w.Q_Relatorio), d_(deslocamento) {}

    // Each full sheet is closed in the same order: rodape while the sums still belong to it, then
    // the continuation mark, then novaFolha. A break happens only when another row or piece of
    // text is waiting, so no sheet is opened for nothing.
    void executa()
    {
        const print::FontSet comp17{print::comp17};
        q_.first();
        std::string consignatario = q_.fieldByName("CONSIGNATARIO").asString();
        // Shortened once here, so that the footer and the window get the same text.
        if (g_.corteConsignatario) consignatario = rtl::copy(consignatario, 1, int(g_.corteConsignatario));
        consignatario_ = consignatario;
        std::string destino = q_.fieldByName("DESTINO").asString();
        linha_ = g_.F;
        int ultima = g_.F;
        while (!q_.eof()) {
            if (linha_ - g_.F == g_.N) {
                rodape();
                w_.RDprint1.ImpF(ultima, g_.colunaContinua, "CONTINUA...", comp17);
                novaFolha();
            }
            double peso = q_.fieldByName("PESO").asFloat(), quantidade = q_.fieldByName("QUANTIDADE").asFloat();
            imp(linha_, g_.descricao, q_.fieldByName("DESCRICAO").asString());
            imp(linha_, g_.peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso), 15));
            imp(linha_, g_.quantidade, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade), 10));
            imp(linha_, g_.natureza, q_.fieldByName("NATUREZA_VOLUME").asString());
            quantidade_ += quantidade;
            peso_ += peso;
            q_.next();
            ultima = linha_;
            ++linha_;
            // Stored after the sums are updated, so the window's totals include the row just
            // printed.
            w_.Consignatario_Ini = consignatario_;
            w_.Destino_Ini = destino;
            w_.Total_Quantidade = quantidade_;
            w_.Total_Peso = peso_;
            w_.VerificaDiversos();
        }

        std::string obs = rtl::trim(U_KALDO::TextoEmLinhaUnica(rtl::trim(w_.Memo1->text())));
        if (!obs.empty()) obs = "OBS: " + obs;
        // With W at 132, a text of 300 characters, prefix included, takes three lines: two full
        // ones and one of 36 characters followed by 96 asterisks.
        while (!obs.empty()) {
            if (linha_ - g_.F == g_.N) {
                rodape();
                w_.RDprint1.ImpF(g_.linhaContinuaObs + d_, g_.colunaContinua, "CONTINUA...", comp17);
                novaFolha();
            }
            imp(linha_, g_.colunaObs, rtl::padRight(rtl::copy(obs, 1, g_.W), g_.W, U'*'));
            obs = rtl::copy(obs, g_.W + 1, rtl::length(obs));
            ++linha_;
        }
        // Does nothing when the body is already full; the footer below still closes the last
        // sheet.
        for (; linha_ - g_.F < g_.N; ++linha_) imp(linha_, g_.colunaObs, rtl::stringOfChar(U'*', g_.W));
        rodape();
    }

private:
    void imp(int l, int c, const std::string& t, print::FontSet f = {print::comp17}) { w_.RDprint1.ImpF(l, c, t, f); }

    // Must follow rodape, which prints the sums cleared here.
    void novaFolha()
    {
        w_.RDprint1.Novapagina();
        linha_ = g_.F;
        peso_ = quantidade_ = 0;
    }

    // With `dados` the text starts with RODOVIARIO, and the means of transport and the plate are
    // added if present. Without it the means comes first, a plate alone gives RODOVIARIO, a dash
    // and the plate, and two blank fields give an empty text. Blank is judged on the trimmed text,
    // but the text is added as typed.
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

    // Prints the sheet's sums and the current row's fields; the consignee is the one kept from the
    // first row. It has to run before the page changes.
    void rodape()
    {
        auto item = [&](Item i, const std::string& texto, print::FontSet f = {print::comp17}) {
            const Pos& p = g_.rodape[i];
            // A zero line skips the item, although its text has already been built by then. The
            // shift is added to every item that is printed.
            if (p.l) imp(p.l + d_, p.c, texto, f);
        };
        bool dados = w_.ImprimeDadosCertificado();
        std::string marca = q_.fieldByName("MARCA").asString();
        item(Notas, q_.fieldByName("NOTAS").asString());
        item(Serie, w_.edSerie->text());
        item(Peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso_), 15));
        item(Quantidade, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", quantidade_), 9));
        item(Graus, w_.edGrau1->text() + " " + w_.edGrau2->text());
        item(Embarque, q_.fieldByName("PONTO_EMBARQUE").asString());
        item(Remetente, q_.fieldByName("REMETENTE").asString());
        item(Marca, g_.sif && rtl::trim(marca).empty() ? "SIF " + SifDaInstalacao(g_.sif) : marca);
        item(Consignatario, consignatario_);
        // With `dados` the number comes from the query, otherwise from the window's EdtSif.
        item(Origem, dados ? marca + " - S.I.F " + q_.fieldByName("SIF").asString()
                           : q_.fieldByName("ESTABELECIMENTO_ORIGEM").asString() + "- S.I.F " + w_.EdtSif->text());
        item(Embarcador, q_.fieldByName("EMBARCADOR").asString());
        item(Transporte, transporte(dados));
        item(Destino, q_.fieldByName("DESTINO").asString());
        rtl::DateTime lacre = w_.AdrockDateTimeEdit3->dateOr();
        // A seal time of exactly midnight counts as not given, and the item is left blank.
        if (lacre.timeOnly().value != 0) item(HoraLacre, rtl::timeToStr(lacre));
        item(Lacre, w_.edNumeroLacre->text());
        // At least two digits: 3 is printed as 03, and a field without a value as 00.
        item(Vias, rtl::formatFloat("00", w_.edVias->valueOr(0)));
        item(Local, Rotinas::PadLeftSpaces(q_.fieldByName("CIDADE").asString() + ",", 30));
        // One reading of the clock serves day, month and year, so a footer printed around midnight
        // cannot mix two dates.
        rtl::DateTime hoje = rtl::now();
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        const print::FontSet normal{print::normal};
        item(Dia, rtl::formatDateTime("dd", hoje), normal);
        item(Mes, Rotinas::MesExtenso(d.mes), normal);
        item(Ano, rtl::formatDateTime("yy", hoje), normal);
    }

    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    const Layout& g_;
    data::Query& q_;
    int d_;
    std::string consignatario_;
    int linha_ = 0;
    double peso_ = 0, quantidade_ = 0;
};

} // namespace

void ImpressaoCertificadoAvulsoStrovak(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = **F_Rel_Nota_Avulsa_Certificado_Inspecao;
    // The returned product kind is not used: edible and inedible products share one layout on this
    // form.
    w.VerificaProdutoComestivelNaoComestivel("SELECT /*PRG#8938*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    Impressao(w, Strovak).executa();
}

void ImpressaoCertificadoAvulsoPelquaAlimentos(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = **F_Rel_Nota_Avulsa_Certificado_Inspecao;
    w.VerificaProdutoComestivelNaoComestivel("SELECT /*PRG#8990*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    Impressao(w, Pelqua).executa();
}

void ImpressaoCertificadoAvulsoGandrel(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = **F_Rel_Nota_Avulsa_Certificado_Inspecao;
    w.VerificaProdutoComestivelNaoComestivel("SELECT /*PRG#8938*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    Impressao(w, Gandrel).executa();
}

void ImpressaoCertificadoAvulsoTavesk(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = **F_Rel_Nota_Avulsa_Certificado_Inspecao;
    int comestivel = w.VerificaProdutoComestivelNaoComestivel("SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ");
    // The other layout's footer moves down a line only for inedible products.
    if (comestivel == 1) Impressao(w, TaveskComestivel).executa();
    else Impressao(w, TaveskOutros, comestivel == 0 ? 0 : -1).executa();
}

} // namespace printing
