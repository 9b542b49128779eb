// Drubix certificate form: twelve lines a page, a page per invoice number, observations at
// the foot of every full page and below the last product.
#include <memory>

#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/certificates/Certificados.h"

namespace printing {

// Returns the name stored for company 3, or an empty string when the table has no such row. Each
// call opens its own query, which is freed on return.
std::string razaoSocialEmpresa3()
{
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = {"Select Razao_Social", "  from kaldo_fis.empresa", " where codigo_empresa = 3"};
    q->open();
    return q->isEmpty() ? std::string() : q->fieldByName("Razao_Social").asString();
}

namespace {

constexpr int Base = 11, Tamanho = 12, Largura = 126;

// linha_ is the next free line and obs_ the observation text not yet printed, which peca consumes
// from the front. The sums cover the current page and are cleared by novaPagina, so bloco has to
// be printed before it.
class Drubix {
public:
    explicit Drubix(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w) : w_(w), q_(*w.Q_Relatorio) {}

    void executa()
    {
        // Comes before the rows because the loop needs linhasObs_ to know when to start the
        // observations.
        montaObservacao();
        w_.RDprint1.OpcoesPreview.Preview = true;
        q_.first();
        consignatario_ = q_.fieldByName("CONSIGNATARIO").asString();
        // For this sender both names are replaced. The choice is made once, from the first row,
        // and holds for every page.
        if (q_.fieldByName("REMETENTE").asString() == "BRESQUIMO") {
            remetente_ = razaoSocialEmpresa3();
            embarcador_ = "FRIGORIFICO QUENLOR LTDA";
        } else {
            remetente_ = q_.fieldByName("REMETENTE").asString();
            embarcador_ = q_.fieldByName("EMBARCADOR").asString();
        }
        double nota = rtl::strToFloat(q_.fieldByName("NOTAS").asString());
        linha_ = Base;
        int continua = Base;
        while (!q_.eof()) {
            double notaLinha = rtl::strToFloat(q_.fieldByName("NOTAS").asString());
            // Compared as numbers, so 0012 and 12 are the same invoice. The query is already on
            // the new invoice's row, so the finished page's block must be given the old number.
            if (notaLinha != nota) {
                bloco(rtl::floatToStr(nota));
                novaPagina();
                nota = notaLinha;
            }
            if (linha_ - Base == Tamanho) {
                bloco(q_.fieldByName("NOTAS").asString());
                imp(continua, 124, "CONTINUA...");
                novaPagina();
            }
            double peso = q_.fieldByName("PESO").asFloat(), quantidade = q_.fieldByName("QUANTIDADE").asFloat();
            imp(linha_, 9, q_.fieldByName("DESCRICAO").asString());
            imp(linha_, 76, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso), 15));
            imp(linha_, 97, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade), 10));
            imp(linha_, 110, q_.fieldByName("NATUREZA_VOLUME").asString());
            quantidade_ += quantidade;
            peso_ += peso;
            ++linha_;
            if (linhasObs_ > 0 && linha_ - Base == Tamanho - linhasObs_) {
                while (!obs_.empty()) peca();
                // peca has used the text up, so it is rebuilt for the next page.
                montaObservacao();
            }
            q_.next();
            // On a full page this is 23, the free line between body and block.
            continua = linha_;
            w_.VerificaDiversos();
        }
        bool memoVazio = rtl::trim(w_.Memo1->text()).empty();
        // Without a memo, a single line of asterisks closes the list if there is room. linha_ is
        // still Base here only when no row was printed.
        if (memoVazio && linha_ - Base < Tamanho && linha_ != Base) {
            imp(linha_, 9, rtl::stringOfChar(U'*', Largura));
            ++linha_;
        }
        if (linha_ - Base < Tamanho && linha_ != Base)
            while (!memoVazio && linha_ - Base < Tamanho) peca();
        bloco(q_.fieldByName("NOTAS").asString());
    }

private:
    void imp(int l, int c, const std::string& t, print::FontSet f = {print::comp17}) { w_.RDprint1.ImpF(l, c, t, f); }

    void montaObservacao()
    {
        std::string memo = rtl::trim(w_.Memo1->text());
        if (memo.empty()) {
            linhasObs_ = 0;
            obs_.clear();
            return;
        }
        // The asterisks fill exactly one piece, so they print as a separator line and "Obs:"
        // starts the next one.
        obs_ = Rotinas::ReplicaTexto("*", Largura) + "Obs:" + memo;
        // Rounded up: a memo of 200 characters makes 330 in all and needs three lines.
        linhasObs_ = (rtl::length(obs_) + Largura - 1) / Largura;
    }

    // The next 126 characters, filled up with "X".
    void peca()
    {
        // Also applies to an empty text, which becomes a whole line of X.
        if (rtl::length(obs_) < Largura) obs_ = rtl::padRight(obs_, Largura, U'X');
        imp(linha_, 9, w_.RemoveChar(rtl::trim(rtl::copy(obs_, 1, Largura))));
        obs_ = rtl::copy(obs_, Largura + 1, rtl::length(obs_));
        ++linha_;
    }

    void novaPagina()
    {
        linha_ = Base;
        w_.RDprint1.Novapagina();
        peso_ = quantidade_ = 0;
    }

    // The invoice number is a parameter because the query may already be on another invoice's row;
    // the destination is still read from the current row.
    void bloco(const std::string& notas)
    {
        const print::FontSet normal{print::normal};
        imp(24, 22, notas);
        imp(24, 52, w_.edSerie->text());
        imp(24, 76, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso_), 15));
        imp(24, 97, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade_), 10));
        imp(24, 116, w_.edGrau1->text() + " " + w_.edGrau2->text());
        imp(26, 86, remetente_);
        imp(27, 86, consignatario_);
        imp(28, 86, embarcador_);
        imp(29, 29, w_.edMeioTransporte->text() + " - " + w_.edPlaca->text());
        imp(29, 86, q_.fieldByName("DESTINO").asString());
        imp(30, 30, rtl::timeToStr(w_.AdrockDateTimeEdit3->dateOr()));
        imp(30, 86, w_.edNumeroLacre->text());
        imp(31, 61, rtl::formatFloat("00", w_.edVias->valueOr(0)));
        rtl::DateTime hoje = rtl::now();
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        imp(34, 76, rtl::formatDateTime("dd", hoje), normal);
        imp(34, 86, Rotinas::MesExtenso(d.mes), normal);
        imp(34, 126, rtl::formatDateTime("yy", hoje), normal);
    }

    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    data::Query& q_;
    std::string consignatario_, remetente_, embarcador_, obs_;
    int linhasObs_ = 0, linha_ = Base;
    double peso_ = 0, quantidade_ = 0;
};

} // namespace

void Impressao_Certificado_Avulso_Drubix(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    Drubix(**F_Rel_Nota_Avulsa_Certificado_Inspecao).executa();
}

} // namespace printing
