// Transit guides of the Dolvik (edible and inedible) and Sardion forms: rows, an
// observation block at the foot of the body and a footer on every sheet.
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

enum class Forma { DolvikComestivel, DolvikNaoComestivel, Sardion };
// Which footer: at a break among the rows, at a break after them, at the end.
enum class Rodape { QuebraLinhas, QuebraDepois, Fim };

constexpr int MaxPecas = 8;

const char* const ConsultaComestivel = "SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL ";

class Guia {
public:
    Guia(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w, Forma f) : w_(w), f_(f), q_(*w.Q_Relatorio)
    {
        // The inedible Dolvik body is lines 15 to 26: its footer starts on line 27.
        s_ = f == Forma::Sardion ? 17 : 15;
        N_ = f == Forma::Sardion ? 14 : f == Forma::DolvikComestivel ? 13 : 12;
        P_ = f == Forma::Sardion ? 131 : 120;
        colunaObs_ = f == Forma::Sardion ? 1 : 8;
    }

    void imprime()
    {
        i_ = s_;
        int j = 0;
        q_.first();
        consignatario_ = q_.fieldByName("CONSIGNATARIO").asString();
        embarcador_ = q_.fieldByName("EMBARCADOR").asString();
        obs_ = observacoes();
        n_ = (rtl::length(obs_) + P_ - 1) / P_;
        c_ = s_ + N_ - 1 - n_;

        while (!q_.eof()) {
            ++j;
            if (j + n_ > N_ && i_ == s_ + N_) quebra(Rodape::QuebraLinhas);
            linha();
            if (j == N_ - n_)
                while (!obs_.empty()) peca();
        }
        if (j != N_ - n_) obs_ = observacoes();

        if (f_ == Forma::DolvikComestivel) {
            while (!obs_.empty() && i_ < c_) peca();
            // What does not fit above the observation start goes on down to the last body line.
            while (!obs_.empty() && i_ < s_ + N_) peca();
            if (i_ < s_ + 12 && i_ <= c_) enche();
        } else {
            while (!obs_.empty() || i_ < s_ + N_) {
                if (i_ >= s_ + N_) quebra(Rodape::QuebraDepois);
                if (i_ <= c_) enche();
                else peca();
            }
        }
        rodape(Rodape::Fim);
    }

private:
    // The memo's text, at most eight pieces.
    std::string observacoes() const { return rtl::copy(rtl::trim(w_.Memo1->text()), 1, P_ * MaxPecas); }

    void imp(int l, int c, const std::string& t, print::Fonte f = print::comp17) { w_.RDprint1.ImpF(l, c, t, {f}); }

    void linha()
    {
        double peso = q_.fieldByName("PESO").asFloat(), quantidade = q_.fieldByName("QUANTIDADE").asFloat();
        std::string p = Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso), 15);
        std::string q = Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade), 10);
        if (f_ == Forma::Sardion) {
            imp(i_, 1, q_.fieldByName("DESCRICAO").asString());
            imp(i_, 68, p);
            imp(i_, 86, q);
            imp(i_, 108, q_.fieldByName("NATUREZA_VOLUME").asString());
        } else {
            imp(i_, 7, q_.fieldByName("CODIGO_PRODUTO_SIF").asString());
            imp(i_, 20, q_.fieldByName("DESCRICAO").asString());
            imp(i_, 80, p);
            imp(i_, 101, q);
            imp(i_, 122, q_.fieldByName("NATUREZA_VOLUME").asString());
        }
        peso_ += peso;
        quantidade_ += quantidade;
        q_.next();
        ++i_;
        w_.VerificaDiversos();
    }

    void peca()
    {
        if (!obs_.empty()) imp(i_, colunaObs_, w_.RemoveChar(rtl::trim(rtl::copy(obs_, 1, P_))));
        obs_ = rtl::copy(obs_, P_ + 1, rtl::length(obs_));
        ++i_;
    }

    void enche()
    {
        if (f_ == Forma::Sardion) imp(i_, 1, Rotinas::ReplicateChar(U'x', 131));
        else if (f_ == Forma::DolvikComestivel) imp(i_, 7, Rotinas::ReplicateChar(U'x', 120));
        else imp(i_, 8, Rotinas::ReplicateChar(U'x', 120));
        ++i_;
    }

    void quebra(Rodape r)
    {
        rodape(r);
        i_ = s_;
        w_.RDprint1.Novapagina();
        peso_ = quantidade_ = 0;
    }

    std::string temperatura() const { return w_.edGrau1->text() + " " + w_.edGrau2->text(); }
    std::string transporte() const
    {
        return w_.edMeioTransporte->text().empty() ? "ROD: " + w_.edPlaca->text() : w_.edMeioTransporte->text();
    }

    void rodape(Rodape r)
    {
        rtl::DateTime lacre = w_.AdrockDateTimeEdit3->dateOr();
        bool temLacre = lacre.timeOnly().value != 0;
        std::string horaLacre = rtl::formatDateTime(rtl::formatSettings().longTimeFormat, lacre);
        bool temGrau = w_.edGrau1->text() != "0";
        std::string peso = Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso_), 15);
        std::string quantidade = Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade_), 10);
        std::string vias = rtl::formatFloat("00", w_.edVias->valueOr(0));
        std::string local = Rotinas::PadLeftSpaces(q_.fieldByName("PONTO_EMBARQUE").asString(), 30);
        rtl::DateTime hoje = rtl::now();
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);

        if (f_ == Forma::Sardion) {
            imp(33, 18, q_.fieldByName("NOTAS").asString());
            imp(33, 41, w_.edSerie->text());
            imp(33, 68, peso);
            imp(33, 86, quantidade);
            if (temGrau) imp(33, 115, temperatura());
            imp(36, 22, q_.fieldByName("PONTO_EMBARQUE").asString());
            imp(36, 83, q_.fieldByName("REMETENTE").asString());
            imp(38, 22, "KANDROVE");
            imp(38, 83, consignatario_);
            imp(40, 32, "SIF - " + (rtl::trim(w_.EdtSif->text()).empty() ? q_.fieldByName("SIF").asString()
                                                                        : w_.EdtSif->text()));
            imp(40, 83, embarcador_);
            imp(42, 25, transporte());
            imp(42, 83, q_.fieldByName("DESTINO").asString());
            if (temLacre) imp(44, 42, horaLacre);
            imp(44, 83, w_.edNumeroLacre->text());
            imp(46, 81, vias);
            imp(49, 33, local);
            imp(49, 73, rtl::formatDateTime("dd", hoje));
            imp(49, 83, Rotinas::MesExtenso(d.mes));
            imp(49, 123, rtl::formatDateTime("yyyy", hoje));
            return;
        }
        bool comestivel = f_ == Forma::DolvikComestivel;
        int colunaVias = comestivel || r == Rodape::QuebraLinhas ? 89 : 104;
        print::Fonte fonte40 = comestivel ? (r == Rodape::Fim ? print::normal : print::comp17)
                                          : (r == Rodape::Fim ? print::comp17 : print::normal);
        std::string serie = w_.edSerie->text();
        imp(27, 26, q_.fieldByName("NOTAS").asString());
        imp(27, 53, serie == "1" ? std::string("3") : serie);
        imp(27, 80, peso);
        imp(27, 101, quantidade);
        if (temGrau) imp(27, 116, temperatura());
        imp(29, 40, q_.fieldByName("PONTO_EMBARQUE").asString());
        imp(29, 104, q_.fieldByName("REMETENTE").asString());
        imp(30, 40, q_.fieldByName("MARCA").asString());
        imp(30, 104, consignatario_);
        imp(31, 40, "SIF - " + q_.fieldByName("SIF").asString());
        imp(31, 104, embarcador_);
        imp(32, 40, transporte());
        imp(32, 104, q_.fieldByName("DESTINO").asString());
        if (temLacre) imp(33, 40, horaLacre);
        imp(33, 104, w_.edNumeroLacre->text());
        imp(34, colunaVias, vias);
        imp(40, 49, local, fonte40);
        imp(40, 99, rtl::formatDateTime("dd", hoje), fonte40);
        imp(40, 113, Rotinas::MesExtenso(d.mes), fonte40);
        imp(40, 143, rtl::formatDateTime("yy", hoje), fonte40);
    }

    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    Forma f_;
    data::Query& q_;
    int s_ = 0, N_ = 0, P_ = 0, colunaObs_ = 0;
    int i_ = 0, n_ = 0, c_ = 0;
    std::string consignatario_, embarcador_, obs_;
    double peso_ = 0, quantidade_ = 0;
};

} // namespace

void Impressao_Guia_Transito_Avulso_Dolvik(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    bool comestivel = w.VerificaProdutoComestivelNaoComestivel(ConsultaComestivel) == 1;
    Guia(w, comestivel ? Forma::DolvikComestivel : Forma::DolvikNaoComestivel).imprime();
}

void Impressao_Guia_Transito_Avulso_Sardion(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    auto& w = guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    w.RDprint1.TamanhoQteLPP = print::Oito;
    w.RDprint1.TamanhoQteLinhas = 48;
    w.VerificaProdutoComestivelNaoComestivel(ConsultaComestivel);
    Guia(w, Forma::Sardion).imprime();
}

} // namespace printing
