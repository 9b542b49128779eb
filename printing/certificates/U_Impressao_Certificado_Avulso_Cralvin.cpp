// Cralvin certificate form: ten products a sheet, brand and town in the data block.
#include "framework/routines/Texto.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "printing/certificates/Certificados.h"
#include "printing/certificates/ListaBloco.h"

namespace printing {

// Rows and memo go through ListaBloco; this function supplies the data block and prints it once
// more at the end, since the list runs it only at sheet breaks.
void Impressao_Certificado_Avulso_Cralvin(JanelaCertificado* F_Rel_Nota_Avulsa_Certificado_Inspecao)
{
    TF_Rel_Nota_Avulsa_Certificado_Inspecao& w = **F_Rel_Nota_Avulsa_Certificado_Inspecao;
    data::Query& q = *w.Q_Relatorio;
    q.first();
    // Read while the query is on its first row, so the block shows the same consignee on every
    // sheet, whichever row is current.
    const std::string consignatario = q.fieldByName("CONSIGNATARIO").asString();
    auto bloco = [&] {
        const print::FontSet comp17{print::comp17}, normal{print::normal};
        print::MatrixPrinter& p = w.RDprint1;
        p.ImpF(24, 22, q.fieldByName("NOTAS").asString(), comp17);
        p.ImpF(24, 52, w.edSerie->text(), comp17);
        p.ImpF(24, 110, "Temp.: " + w.edGrau1->text() + " " + w.edGrau2->text(), comp17);
        p.ImpF(26, 90, q.fieldByName("REMETENTE").asString(), comp17);
        p.ImpF(27, 35, q.fieldByName("MARCA").asString(), comp17);
        p.ImpF(27, 90, consignatario, comp17);
        p.ImpF(28, 90, q.fieldByName("EMBARCADOR").asString(), comp17);
        p.ImpF(29, 50, w.edPlaca->text(), comp17);
        p.ImpF(29, 90, q.fieldByName("DESTINO").asString(), comp17);
        p.ImpF(30, 35, rtl::timeToStr(w.AdrockDateTimeEdit3->dateOr()), comp17);
        p.ImpF(30, 90, w.edNumeroLacre->text(), comp17);
        rtl::DateTime hoje = rtl::now();
        Rotinas::DataHora d;
        Rotinas::DecodificaDataHora(hoje, d);
        p.ImpF(34, 55, q.fieldByName("CIDADE").asString() + ",", normal);
        p.ImpF(34, 88, rtl::formatDateTime("dd", hoje), normal);
        p.ImpF(34, 102, Rotinas::MesExtenso(d.mes), normal);
        p.ImpF(34, 129, rtl::formatDateTime("yy", hoje), normal);
    };
    ListaBloco lista(w, {14, 0, 10, 6, 70, 83, 102, 124}, bloco);
    // Must be set before produtos, which tests it after each row. This block prints no sums, so it
    // does not need the window's totals.
    lista.escreveJanela = false;
    lista.produtos();
    lista.observacoes(73, 6);
    bloco();
}

} // namespace printing
