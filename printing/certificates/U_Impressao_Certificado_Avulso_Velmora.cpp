// The full certificate layout of the Velmora forms and its plant variants: product rows,
// filler lines, an observation block and a footer on every sheet.
#include <array>
#include <memory>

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

// The column is given without the layout's O, which imp adds when printing.
struct Pos {
    int l, c;
};

// Product columns and the footer's 20 positions of one column set.
struct Colunas {
    int descricao, peso, quantidade, natureza;
    // The order matches the item numbers 1 to 20 used in rodape, so item n is entry n - 1.
    std::array<Pos, 20> rodape;
};

const Colunas A{8, 80, 103, 122,
                {{{35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122}, {37, 37}, {37, 106}, {39, 37}, {39, 106},
                  {41, 49}, {41, 106}, {43, 36}, {43, 106}, {45, 49}, {45, 106}, {47, 99}, {50, 64}, {50, 101},
                  {50, 115}, {50, 150}}}};
const Colunas B{8, 78, 100, 119,
                {{{34, 30}, {34, 60}, {34, 78}, {34, 100}, {34, 120}, {36, 37}, {36, 106}, {38, 37}, {38, 106},
                  {40, 49}, {40, 106}, {42, 36}, {42, 106}, {45, 49}, {45, 106}, {47, 95}, {49, 62}, {49, 101},
                  {49, 115}, {49, 150}}}};
const Colunas C{8, 85, 106, 130,
                {{{29, 30}, {29, 60}, {29, 85}, {29, 106}, {29, 132}, {33, 37}, {33, 106}, {35, 37}, {35, 106},
                  {37, 40}, {37, 106}, {39, 34}, {39, 106}, {41, 49}, {41, 106}, {43, 85}, {47, 62}, {47, 101},
                  {47, 117}, {47, 150}}}};
const Colunas D{8, 77, 100, 130,
                {{{38, 30}, {38, 60}, {38, 77}, {38, 100}, {38, 130}, {40, 37}, {40, 115}, {42, 37}, {42, 115},
                  {44, 40}, {44, 115}, {46, 34}, {46, 115}, {48, 49}, {48, 115}, {50, 90}, {53, 62}, {53, 101},
                  {53, 117}, {53, 150}}}};
// Orvask's edible form: place and date on a line of their own.
const Colunas AOrvask{8, 80, 103, 122,
                      {{{35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122}, {37, 37}, {37, 106}, {39, 37}, {39, 106},
                        {41, 49}, {41, 106}, {43, 36}, {43, 106}, {45, 49}, {45, 106}, {47, 99}, {49, 53}, {49, 92},
                        {49, 108}, {49, 142}}}};

// The body takes N lines from F, and F + N must not pass the first footer line of the column set.
// With A, 16 + 18 ends the body at 33 and the footer starts at 35; with C, 17 + 12 ends it at 28,
// directly above the footer at 29. O moves rows and footer to the right.
struct Layout {
    int F, N, O;
    const Colunas* colunas;
};

// A form's query and its two layouts, between which imprime chooses by product kind. A form that
// looks the same for both kinds repeats its layout.
struct Variante {
    const char* consulta;   // first line of the product-kind query
    Layout comestivel, naoComestivel;
    bool wistral = false;   // "XXXXXX" for a zero seal time, two-digit year
};

const char* const ConsultaPadrao = "SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ";

const Variante Velmora{ConsultaPadrao, {16, 18, 0, &A}, {19, 14, 0, &B}};
const Variante VelmoraFannor{ConsultaPadrao, {17, 12, 0, &C}, {17, 12, 0, &C}};
const Variante VelmoraWistral{ConsultaPadrao, {20, 16, 0, &D}, {20, 16, 0, &D}, true};
const Variante VelmoraDolvik{"SELECT /*PRG#8276*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ", {16, 18, 0, &A},
                             {16, 18, 0, &A}};
// Only the edible layout has an offset: its descriptions start at column 12, while observations
// and filler stay at 8.
const Variante Orvask{"SELECT /*PRG#8156*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ", {18, 16, 4, &AOrvask},
                      {18, 14, 0, &B}};

constexpr int LarguraObservacao = 120;

// Prints one certificate, using references into the constants above. observacao_ holds the text
// not yet printed, and k_ the number of lines kept for it at the foot of a sheet.
class Impressao {
public:
    Impressao(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w, const Variante& v, const Layout& l)
        : w_(w), v_(v), g_(l), c_(*l.colunas) {}

    // If the rows reach the reserved lines of the first sheet, the text is printed there and again
    // after the last row. With fewer rows it is printed once, at the foot.
    void executa()
    {
        data::Query& q = *w_.Q_Relatorio;
        q.first();
        consignatario_ = q.fieldByName("CONSIGNATARIO").asString();
        embarcador_ = q.fieldByName("EMBARCADOR").asString();
        linha_ = g_.F;
        int linhas = 0;
        observacao_ = rtl::trim(w_.Memo1->text());
        int tamanho = rtl::length(observacao_);
        // Rounded up to whole lines: 250 characters need three. Eight lines hold 960 characters,
        // so from 961 on nothing is reserved.
        k_ = (tamanho + LarguraObservacao - 1) / LarguraObservacao;
        if (k_ > 8) k_ = 0;   // a longer text follows the rows, with no block reserved

        while (!q.eof()) {
            // Counts the rows of the whole certificate and is not reset at a sheet break, so the
            // test at the end of the loop can match on the first sheet only.
            ++linhas;
            // Tested before printing, so a list that ends on the last body line opens no further
            // sheet.
            if (linha_ == fim()) fechaFolha();
            imp(linha_, c_.descricao, q.fieldByName("DESCRICAO").asString());
            double peso = q.fieldByName("PESO").asFloat(), quantidade = q.fieldByName("QUANTIDADE").asFloat();
            imp(linha_, c_.peso, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso), 15));
            imp(linha_, c_.quantidade, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade), 10));
            imp(linha_, c_.natureza, q.fieldByName("NATUREZA_VOLUME").asString());
            peso_ += peso;
            quantidade_ += quantidade;
            q.next();
            ++linha_;
            w_.VerificaDiversos();
            if (linhas == g_.N - k_ && !observacao_.empty())
                while (linha_ < fim()) peca();
        }
        // When the count matches exactly, the text has just been printed below the last row and
        // must stay empty, or it would appear twice. Otherwise the full text is restored for the
        // last sheet.
        if (linhas != g_.N - k_) observacao_ = rtl::trim(w_.Memo1->text());

        // Fixed before the loop because peca shortens the text. It stays true once a long text has
        // run out, so the lines left on that sheet remain blank instead of getting filler.
        bool longa = k_ == 0 && !observacao_.empty();
        // Goes on until the text is used up and the sheet is full, so the last footer comes below
        // a completed body.
        while (!observacao_.empty() || linha_ < fim()) {
            if (linha_ == fim()) {
                fechaFolha();
            } else if (!longa && linha_ <= fim() - 1 - k_) {
                impObservacao(linha_, std::string(LarguraObservacao, 'x'));
                ++linha_;
            } else {
                peca();
            }
        }
        rodape();
    }

private:
    int fim() const { return g_.F + g_.N; }

    void imp(int linha, int coluna, const std::string& texto)
    {
        w_.RDprint1.ImpF(linha, coluna + g_.O, texto, {print::comp17});
    }
    // Observation pieces and filler lines: column 8 in every layout, without its offset.
    void impObservacao(int linha, const std::string& texto) { w_.RDprint1.ImpF(linha, 8, texto, {print::comp17}); }

    // Takes up to 120 characters off the front of the text. An empty piece prints nothing but
    // still uses its line, which is what lets the loops that wait for the end of the sheet finish.
    void peca()
    {
        std::string texto = w_.RemoveChar(rtl::trim(rtl::copy(observacao_, 1, LarguraObservacao)));
        if (!texto.empty()) impObservacao(linha_, texto);
        observacao_ = rtl::copy(observacao_, LarguraObservacao + 1, rtl::length(observacao_));
        ++linha_;
    }

    // The footer comes first because it prints the sums cleared here and belongs to the page being
    // left.
    void fechaFolha()
    {
        rodape();
        w_.RDprint1.Novapagina();
        linha_ = g_.F;
        peso_ = quantidade_ = 0;
    }

    // Consignee and shipper are those of the first row; the other query fields come from the row
    // that is current when the sheet closes.
    void rodape()
    {
        data::Query& q = *w_.Q_Relatorio;
        auto item = [&](int n, const std::string& texto) {
            const Pos& p = c_.rodape[std::size_t(n - 1)];
            imp(p.l, p.c, texto);
        };
        // Read once, so day, month and year belong to the same moment.
        rtl::DateTime hoje = rtl::now();
        item(1, q.fieldByName("NOTAS").asString());
        item(2, w_.edSerie->text());
        item(3, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso_), 15));
        item(4, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade_), 10));
        // A first temperature of "0" leaves the whole item blank, the second value included.
        if (w_.edGrau1->text() != "0") item(5, w_.edGrau1->text() + " " + w_.edGrau2->text());
        item(6, q.fieldByName("PONTO_EMBARQUE").asString());
        item(7, q.fieldByName("REMETENTE").asString());
        item(8, "VELMORA");
        item(9, consignatario_);
        // A number typed in the window takes precedence over the one in the query.
        item(10, "SIF - " + (rtl::trim(w_.EdtSif->text()).empty() ? q.fieldByName("SIF").asString()
                                                                   : w_.EdtSif->text()));
        item(11, embarcador_);
        // The plate is printed only when no means of transport was typed; here spaces count as
        // typed text.
        item(12, w_.edMeioTransporte->text().empty() ? "ROD: " + w_.edPlaca->text() : w_.edMeioTransporte->text());
        item(13, q.fieldByName("DESTINO").asString());
        rtl::DateTime lacre = w_.AdrockDateTimeEdit3->dateOr();
        // Midnight counts as no seal time, which leaves the item blank except on the form that
        // prints XXXXXX.
        if (lacre.timeOnly().value != 0) item(14, rtl::timeToStr(lacre));
        else if (v_.wistral) item(14, "XXXXXX");
        item(15, w_.edNumeroLacre->text());
        item(16, rtl::formatFloat("00", w_.edVias->valueOr(0)));
        item(17, Rotinas::PadLeftSpaces(q.fieldByName("PONTO_EMBARQUE").asString(), 30));
        item(18, rtl::formatDateTime("dd", hoje));
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        item(19, Rotinas::MesExtenso(d.mes));
        item(20, rtl::formatDateTime(v_.wistral ? "yy" : "yyyy", hoje));
    }

    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    const Variante& v_;
    const Layout& g_;
    const Colunas& c_;
    std::string consignatario_, embarcador_, observacao_;
    int linha_ = 0, k_ = 0;
    double peso_ = 0, quantidade_ = 0;
};

void imprime(JanelaCertificado* janela, const Variante& v)
{
    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w = **janela;
    // Only a result of 1 selects the edible layout; any other value takes the second one. The
    // reference points into the variant, so it stays valid while the certificate is printed.
    const Layout& l = w.VerificaProdutoComestivelNaoComestivel(v.consulta) == 1 ? v.comestivel : v.naoComestivel;
    Impressao(w, v, l).executa();
}

} // namespace

void Impressao_Certificado_Avulso_Velmora(JanelaCertificado* F) { imprime(F, Velmora); }
void Impressao_Certificado_Avulso_Velmora_Fannor(JanelaCertificado* F) { imprime(F, VelmoraFannor); }
void Impressao_Certificado_Avulso_Velmora_Wistral(JanelaCertificado* F) { imprime(F, VelmoraWistral); }
void ImpressaoCertificadoAvulsoVelmoraDolvik(JanelaCertificado* F) { imprime(F, VelmoraDolvik); }
void Impressao_Certificado_Avulso_Orvask(JanelaCertificado* F) { imprime(F, Orvask); }

} // namespace printing
