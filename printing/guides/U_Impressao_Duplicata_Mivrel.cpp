// Mivrel duplicatas: one job per title on the window's duplicata printer component.
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/guides/JanelaDuplicata.h"

namespace printing {

namespace {

using print::comp12;
using print::comp17;

// A column as plain text; a column the row lacks (instalments of invoices without
// titles) reads as empty.
std::string texto(const data::Query& q, const char* campo)
{
    const data::Field* f = q.findField(campo);
    return f && !f->isNull() ? f->asString() : std::string();
}

double numero(const data::Query& q, const char* campo, const char* senaoCampo = nullptr)
{
    const data::Field* f = q.findField(campo);
    if (!f && senaoCampo) f = q.findField(senaoCampo);
    return f && !f->isNull() ? f->asFloat() : 0;
}

std::string direita(double v, int largura) { return Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", v), largura); }

// Value of the title's index at the invoice's emission; a title without an index
// keeps its own value.
double fatorIndice(const data::Query& q)
{
    const data::Field* t = q.findField("sequencial_titulo_receber");
    if (!t || t->isNull()) return 1;
    auto i = U_KALDO::detail::abre(
        {"SELECT KALDO_FIN.VALOR_INDICE(t.CODIGO_INDICE, n.DATA_EMISSAO) valor_indice, i.MASCARA, i.DESCRICAO",
         "  FROM KALDO_FIN.TITULO_RECEBER t, KALDO_MAT.NOTA_SAIDA n, KALDO_VEN.PEDIDO p,",
         "       KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r, KALDO_FIN.INDICE i",
         " WHERE t.SEQUENCIAL_TITULO_RECEBER = :p_sequencial_titulo_receber",
         "   AND r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER",
         "   AND p.SEQUENCIAL_PEDIDO = r.SEQUENCIAL_PEDIDO",
         "   AND n.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO",
         "   AND i.CODIGO_INDICE = t.CODIGO_INDICE"},
        {{"p_sequencial_titulo_receber", t->value()}});
    if (i->isEmpty() || i->fieldByName("valor_indice").isNull()) return 1;
    return i->fieldByName("valor_indice").asFloat();
}

std::string documento(const data::Query& q)
{
    std::string cgc = texto(q, "cgc");
    return texto(q, "tipo_pessoa") == "J" ? Rotinas::FormataCNPJ(cgc) : Rotinas::FormataCPF(cgc);
}

void abreTitulos(JanelaDuplicata& j)
{
    auto& q = j.Q_Impressao_Duplicata_Mivrel;
    q.close();
    q.open();
    if (!q.isEmpty()) return;
    auto& z = j.Q_VerificaZazadari;
    z.close();
    z.paramByName("SEQUENCIAL_ROMANEIO").setValue(j.Q_Nota_Fiscal.fieldValue("SEQUENCIAL_ROMANEIO"));
    z.open();
    if (z.fieldByName("QUANTIDADE").asFloat() <= 0) return;
    q.close();
    q.sql.clear();
    q.sql.setText(j.Q_DuplicataSemTitulo.sql.text());
    q.sql.add("and nf.sequencial_nota_saida in ( SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0) ");
    q.sql.add("order by nf.nota_saida");
    q.open();
}

void layout(JanelaDuplicata& j, const data::Query& q, double valor)
{
    auto& p = j.RDPrintDup;
    rtl::DateTime emissao = q.fieldByName("data_emissao").asDateTime();
    Rotinas::DataHora d;
    Rotinas::DecodificaDataHora(emissao, d);
    std::string dia = rtl::formatFloat("00", d.dia);
    std::string ano = rtl::formatFloat("0000", d.ano);
    std::string mes = rtl::upper(Rotinas::MesExtenso(d.mes));

    p.Imp(7, 39, dia + " DE " + mes + " DE " + ano);
    p.Imp(12, 3, "R$");
    p.Imp(12, 5, direita(numero(q, "valor_nota_saida", "valor"), 10));
    p.Imp(12, 16, texto(q, "nota_saida"));
    p.Imp(12, 28, "R$");
    p.Imp(12, 30, direita(valor, 10));
    p.Imp(12, 41, texto(q, "numero_titulo"));
    bool aVista = texto(q, "data_emissao") == texto(q, "data_vencimento");
    p.ImpF(12, 53, aVista ? "C/Apresen." : texto(q, "data_vencimento"), {comp12});
    p.Imp(14, 28, texto(q, "desconto"));
    p.ImpF(14, 43, "_", {comp12});
    std::string desconto = texto(q, "data_desconto");
    if (!desconto.empty()) p.Imp(14, 50, desconto);
    else p.ImpF(14, 50, "_", {comp12});
    p.Imp(18, 27, texto(q, "razao_social"));
    p.Imp(19, 27, texto(q, "endereco_cobranca"));
    p.Imp(20, 27, texto(q, "praca_pagamento"));
    p.ImpF(20, 63, texto(q, "UF_Cobranca") + " ", {comp17});
    p.Imp(21, 27, texto(q, "praca_pagamento"));
    p.ImpF(21, 63, texto(q, "CEP_Cobranca"), {comp17});
    p.ImpF(22, 27, documento(q), {comp17});
    p.ImpF(22, 59, texto(q, "inscricao_estadual"), {comp17});
    duplicata::extensoEmPartes(j, valor, 43, true);
    p.Imp(24, 28, rtl::upper(Rotinas::RemoveCaracteresEspeciais(j.texto1)));
    p.Imp(25, 28, rtl::upper(Rotinas::RemoveCaracteresEspeciais(j.texto2)));
    p.Imp(26, 28, rtl::upper(Rotinas::RemoveCaracteresEspeciais(j.texto3)));
    p.Imp(30, 27, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", numero(q, "mora_diaria")), 5));
    p.Imp(32, 23, dia);
    p.Imp(32, 29, rtl::formatFloat("00", d.mes));
    p.Imp(32, 35, ano);
}

} // namespace

void Impressao_Duplicata_Mivrel(void* F_Nota_Faturada)
{
    JanelaDuplicata& j = janelaDuplicataDe(F_Nota_Faturada);
    abreTitulos(j);
    auto& q = j.Q_Impressao_Duplicata_Mivrel;
    for (q.first(); !q.eof(); q.next()) {
        double valor = numero(q, "valor_duplicata", "valor") * fatorIndice(q);
        j.RDPrintDup.Abrir();
        j.RDPrintDup.Setup();
        layout(j, q, valor);
        j.RDPrintDup.Fechar();
    }
}

} // namespace printing
