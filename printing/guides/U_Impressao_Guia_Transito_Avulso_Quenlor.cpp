// Transit guide of the Quenlor form: products in code order, a framed observation block
// at the foot of every full sheet and after the last product, a data block per sheet.
#include <memory>
#include <string>

#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/certificates/Certificados.h"
#include "printing/guides/Guias.h"

namespace printing {

namespace {

constexpr int Base = 12, Tamanho = 15, Largura = 126;

// Orders the products query by product code, keeping its invoice parameter.
void OrdenaPorProduto(data::Query& q)
{
    data::Value nota = q.paramByName("NOTA_SAIDA").value();
    std::string texto = q.sql.text();
    q.close();
    q.sql.clear();
    q.sql.add("SELECT * FROM ( ");
    q.sql.add(texto);
    q.sql.add(" ) ORDER BY PRODUTO");
    q.paramByName("NOTA_SAIDA").setValue(nota);
    q.open();
}

class Guia {
public:
    explicit Guia(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w) : w_(w), q_(*w.Q_Relatorio) {}

    void imprime()
    {
        std::string memo = rtl::trim(w_.Memo1->text());
        montaObservacao(memo);
        OrdenaPorProduto(q_);
        q_.first();
        consignatario_ = q_.fieldByName("CONSIGNATARIO").asString();
        if (q_.fieldByName("REMETENTE").asString() == "BRESQUIMO") {
            remetente_ = razaoSocialEmpresa3();
            embarcador_ = "FRIGORIFICO QUENLOR LTDA";
        } else {
            remetente_ = q_.fieldByName("REMETENTE").asString();
            embarcador_ = q_.fieldByName("EMBARCADOR").asString();
        }
        linha_ = Base;
        while (!q_.eof()) {
            if (cheia()) quebra();
            double peso = q_.fieldByName("PESO").asFloat(), quantidade = q_.fieldByName("QUANTIDADE").asFloat();
            imp(linha_, 5, q_.fieldByName("DESCRICAO").asString());
            imp(linha_, 76, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso), 15));
            imp(linha_, 96, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade), 9));
            imp(linha_, 115, q_.fieldByName("NATUREZA_VOLUME").asString());
            quantidade_ += quantidade;
            peso_ += peso;
            ++linha_;
            if (n_ > 0 && linha_ - Base == Tamanho - n_) {
                while (!obs_.empty()) peca();
                montaObservacao(memo);
            }
            q_.next();
            w_.VerificaDiversos();
        }
        bool meio = !cheia() && linha_ != Base;
        if (memo.empty() && meio) imp(linha_++, 5, Rotinas::ReplicateChar(U'*', Largura));
        if (!memo.empty() && meio)
            while (!cheia()) peca();
        bloco();
    }

private:
    bool cheia() const { return linha_ - Base == Tamanho; }

    void imp(int l, int c, const std::string& t, print::Fonte f = print::comp17) { w_.RDprint1.ImpF(l, c, t, {f}); }

    void montaObservacao(const std::string& memo)
    {
        if (memo.empty()) {
            obs_.clear();
            n_ = 0;
            return;
        }
        obs_ = Rotinas::ReplicaTexto("*", Largura) + "Obs:" + memo;
        n_ = (rtl::length(obs_) + Largura - 1) / Largura;
    }

    void peca()
    {
        int falta = Largura - rtl::length(obs_);
        if (falta > 0) obs_ += Rotinas::ReplicaTexto("X", falta);
        imp(linha_, 5, w_.RemoveChar(rtl::trim(rtl::copy(obs_, 1, Largura))));
        obs_ = rtl::copy(obs_, Largura + 1, rtl::length(obs_));
        ++linha_;
    }

    void quebra()
    {
        bloco();
        w_.RDprint1.Novapagina();
        linha_ = Base;
        peso_ = quantidade_ = 0;
    }

    void bloco()
    {
        std::string origem = q_.fieldByName("ESTABELECIMENTO_ORIGEM").asString();
        std::string sif = q_.fieldByName("SIF").asString();
        rtl::DateTime hoje = rtl::now();
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        imp(27, 18, q_.fieldByName("NOTAS").asString());
        imp(27, 58, w_.edSerie->text());
        imp(27, 76, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", peso_), 15));
        imp(27, 96, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", quantidade_), 9));
        imp(27, 122, w_.edGrau1->text() + " " + w_.edGrau2->text());
        imp(29, 28, q_.fieldByName("PONTO_EMBARQUE").asString());
        imp(29, 84, remetente_);
        imp(31, 28, "CARIMBO OFICIAL");
        imp(31, 84, consignatario_);
        imp(32, 35, origem.empty() ? "S.I.F " + sif : origem);
        imp(32, 86, embarcador_);
        imp(34, 33, w_.edMeioTransporte->text());
        imp(34, 84, q_.fieldByName("DESTINO").asString());
        imp(35, 35, rtl::formatDateTime(rtl::formatSettings().longTimeFormat, w_.AdrockDateTimeEdit3->dateOr()));
        imp(35, 84, w_.edNumeroLacre->text() + " / S.I.F " + sif);
        imp(37, 74, rtl::formatFloat("00", w_.edVias->valueOr(0)));
        imp(39, 72, q_.fieldByName("CIDADE").asString());
        imp(39, 98, rtl::formatDateTime("dd", hoje), print::normal);
        imp(39, 110, Rotinas::MesExtenso(d.mes), print::normal);
        imp(39, 128, rtl::formatDateTime("yyyy", hoje), print::normal);
    }

    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w_;
    data::Query& q_;
    std::string consignatario_, remetente_, embarcador_, obs_;
    int linha_ = 0, n_ = 0;
    double peso_ = 0, quantidade_ = 0;
};

} // namespace

void Impressao_Guia_Transito_Avulso_Quenlor(JanelaGuia* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    Guia(guia::janela(F_Rel_Nota_Avulsa_Certificado_Inspecao)).imprime();
}

} // namespace printing
