// Zentrel certificate form: a page of 94 columns at 10 characters per inch, ten products a
// page, the data block in the default font.
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/certificates/Certificados.h"

namespace printing {

namespace {

constexpr int Base = 12, Tamanho = 10, Largura = 86;

class Zentrel {
public:
    explicit Zentrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w) : w_(w), p_(w.RDprint1), q_(*w.Q_Relatorio) {}

    void executa()
    {
        p_.TamanhoQteLinhas = 44;
        p_.TamanhoQteColunas = 94;
        p_.FonteTamanhoPadrao = print::S10cpp;
        linha_ = Base;
        q_.first();
        w_.Consignatario_Ini = q_.fieldByName("CONSIGNATARIO").asString();
        w_.Destino_Ini = q_.fieldByName("DESTINO").asString();
        while (!q_.eof()) {
            // The break comes before an eleventh line, not after the tenth, so exactly ten
            // products leave no empty continuation page.
            if (linha_ - Base == Tamanho) quebra();
            p_.ImpF(linha_, 4, rtl::copy(q_.fieldByName("DESCRICAO").asString(), 1, 50), {print::comp17});
            p_.Imp(linha_, 55, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", q_.fieldByName("PESO").asFloat()), 10));
            p_.Imp(linha_, 66,
                   Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", q_.fieldByName("QUANTIDADE").asFloat()), 7));
            p_.Imp(linha_, 78, q_.fieldByName("NATUREZA_VOLUME").asString());
            q_.next();
            // Kept for quebra, which puts its continuation notice right below the last product.
            ultima_ = linha_;
            ++linha_;
            w_.VerificaDiversos();
        }
        if (w_.Memo1->lineCount() >= 1 || linha_ - Base < Tamanho) {
            if (linha_ - Base == Tamanho) quebra();
            if (linha_ != Base) {
                p_.Imp(linha_, 3, rtl::stringOfChar(U'*', 90));
                ++linha_;
            }
        }
        std::string texto = w_.Memo1->text();
        int tamanho = rtl::length(rtl::trim(texto));
        // The slices start at characters 1, 87 and 173, so at most 258 characters print. A trimmed
        // length of 100 prints two slices and stops at 173; an empty memo prints none.
        for (int inicio : {1, Largura + 1, 2 * Largura + 1}) {
            if (tamanho < inicio) break;
            if (linha_ - Base == Tamanho) quebra();
            p_.Imp(linha_, 4, w_.RemoveChar(rtl::trim(rtl::copy(texto, inicio, Largura))));
            ++linha_;
        }
        bloco();
    }

private:
    // The block has to go out before Novapagina, since it belongs to the page being left; linha_
    // then restarts at Base.
    void quebra()
    {
        bloco();
        p_.Imp(ultima_ + 1, 4, "CONTINUA...");
        p_.Novapagina();
        linha_ = Base;
    }

    void bloco()
    {
        bool diversos = w_.ImprimeDiversos;
        p_.Imp(24, 12, q_.fieldByName("NOTAS").asString());
        p_.Imp(24, 45, w_.edSerie->text());
        p_.Imp(24, 75, w_.edGrau1->text() + " " + w_.edGrau2->text());
        p_.Imp(26, 18, q_.fieldByName("REMETENTE").asString());
        p_.Imp(26, 56, diversos ? std::string("DIVERSOS") : q_.fieldByName("CONSIGNATARIO").asString());
        p_.Imp(27, 17, "ZENTREL - SIF " + q_.fieldByName("SIF").asString());
        p_.Imp(28, 23, "ZENTREL");
        p_.Imp(28, 56, q_.fieldByName("REMETENTE").asString());
        p_.Imp(29, 18, w_.edPlaca->text());
        p_.Imp(29, 53, diversos ? std::string("DIVERSOS") : q_.fieldByName("DESTINO").asString());
        rtl::DateTime lacre = w_.AdrockDateTimeEdit3->dateOr();
        // A zero time, the value the window's constructor sets, leaves the seal time blank;
        // midnight counts as zero too.
        if (lacre.timeOnly().value != 0) p_.Imp(30, 24, rtl::timeToStr(lacre));
        p_.Imp(31, 13, w_.edNumeroLacre->text());
        p_.Imp(32, 55, w_.edVias->text());
        p_.ImpF(34, 47, rtl::copy(q_.fieldByName("PONTO_EMBARQUE").asString(), 1, 21), {print::comp17});
        // One clock reading serves day, month and year, so they agree even if printing crosses
        // midnight.
        rtl::DateTime hoje = rtl::now();
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        p_.Imp(34, 66, rtl::formatDateTime("dd", hoje));
        p_.Imp(34, 71, Rotinas::MesExtenso(d.mes));
        p_.Imp(34, 89, rtl::formatDateTime("yy", hoje));
    }

    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    print::MatrixPrinter& p_;
    data::Query& q_;
    int linha_ = Base, ultima_ = Base - 1;
};

} // namespace

// The argument is the address of the window's own pointer, hence the two dereferences.
void Impressao_Certificado_Avulso_Zentrel(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    Zentrel(**F_Rel_Nota_Avulsa_Certificado_Inspecao).executa();
}

} // namespace printing
