// Quenlor and QuenlorNorte certificate forms: twelve products a sheet and a data block of
// their own.
#include <memory>

#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "printing/certificates/Certificados.h"
#include "printing/certificates/ListaBloco.h"

namespace printing {

namespace {

// Both forms share one flow: rows, memo, then a last block for the sheet left open. `norte` leaves
// out the sums, uses a fixed sender and reads the shipper from the current row.
void imprime(TF_Rel_Nota_Avulsa_Certificado_Inspecao& w, bool norte)
{
    data::Query& q = *w.Q_Relatorio;
    q.first();
    const std::string consignatario = q.fieldByName("CONSIGNATARIO").asString();
    std::string remetente, embarcador;
    // Settled once, from the first row. With `norte` both stay empty, because the block does not
    // read them.
    if (!norte) {
        if (q.fieldByName("REMETENTE").asString() == "BRESQUIMO") {
            remetente = razaoSocialEmpresa3();
            embarcador = "FRIGORIFICO QUENLOR LTDA";
        } else {
            remetente = q.fieldByName("REMETENTE").asString();
            embarcador = q.fieldByName("EMBARCADOR").asString();
        }
    }
    // Declared before the block, which reads the sums through it, but filled afterwards, because
    // ListaBloco needs the block when it is built. The pointer is null until then, so the block
    // must not be called earlier.
    std::unique_ptr<ListaBloco> lista;
    auto bloco = [&] {
        const print::FontSet comp17{print::comp17}, normal{print::normal};
        print::MatrixPrinter& p = w.RDprint1;
        p.ImpF(24, 22, q.fieldByName("NOTAS").asString(), comp17);
        p.ImpF(24, 52, w.edSerie->text(), comp17);
        if (!norte) {
            // These are the sums of the current sheet, since quebra runs the block before clearing
            // them.
            p.ImpF(24, 76, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.000", lista->peso), 15), comp17);
            p.ImpF(24, 97, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", lista->quantidade), 10), comp17);
        }
        p.ImpF(24, 116, w.edGrau1->text() + " " + w.edGrau2->text(), comp17);
        p.ImpF(26, 86, norte ? std::string("PASTRUNE DISTRIBUIDORA LTDA") : remetente, comp17);
        p.ImpF(27, 86, consignatario, comp17);
        p.ImpF(28, 86, norte ? q.fieldByName("EMBARCADOR").asString() : embarcador, comp17);
        p.ImpF(29, 29, w.edMeioTransporte->text() + " - " + w.edPlaca->text(), comp17);
        p.ImpF(29, 86, q.fieldByName("DESTINO").asString(), comp17);
        p.ImpF(30, 30, rtl::timeToStr(w.AdrockDateTimeEdit3->dateOr()), comp17);
        p.ImpF(30, 86, w.edNumeroLacre->text(), comp17);
        p.ImpF(31, 61, rtl::formatFloat("00", w.edVias->valueOr(0)), comp17);
        rtl::DateTime hoje = rtl::now();
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        p.ImpF(34, 76, rtl::formatDateTime("dd", hoje), normal);
        p.ImpF(34, 86, Rotinas::MesExtenso(d.mes), normal);
        p.ImpF(34, 126, rtl::formatDateTime("yy", hoje), normal);
    };
    lista = std::make_unique<ListaBloco>(w, GeometriaLista{11, 0, 12, 9, 76, 97, 110, 124}, bloco);
    // The block takes its sums from the list itself, so the window's totals are not written.
    lista->escreveJanela = false;
    lista->produtos();
    lista->observacoes(73, 9);
    // Must follow observacoes, which can still open a new sheet that needs its own block.
    bloco();
}

} // namespace

void Impressao_Certificado_Avulso_Quenlor(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    imprime(**F_Rel_Nota_Avulsa_Certificado_Inspecao, false);
}

void Impressao_Certificado_Avulso_QuenlorNorte(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    imprime(**F_Rel_Nota_Avulsa_Certificado_Inspecao, true);
}

} // namespace printing
