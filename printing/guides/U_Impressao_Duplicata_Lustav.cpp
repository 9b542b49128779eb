// Lustav duplicatas: one job per open title under key 2 on the window's duplicata printer.
#include <memory>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/guides/JanelaDuplicata.h"

namespace printing {

namespace {

using print::comp12;
using print::comp17;

std::string texto(const data::Query& q, const char* campo)
{
    const auto& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : f.asString();
}

double numero(const data::Query& q, const char* campo) { return q.fieldByName(campo).asFloat(); }

void condicoesEspeciais(JanelaDuplicata& j)
{
    if (j.VerificouCondEspeciais) return;
    std::string resposta = ui::inputBox("Condições Especiais", "", "5,00%");
    j.CondEspeciais = rtl::trim(resposta).empty()
                          ? std::string()
                          : "APOS VCTO COBRAR COMIS.DE PERMANEN.DE " + resposta + " AO MES";
    j.VerificouCondEspeciais = true;
}

void abreTitulos(JanelaDuplicata& j)
{
    auto& q = j.Q_Impressao_Duplicata;
    q.close();
    q.sql = {
        "SELECT titulo.SEQUENCIAL_TITULO_RECEBER, titulo.NUMERO_TITULO, titulo.DATA_EMISSAO,",
        "       titulo.DATA_VENCIMENTO, titulo.DATA_VENCIMENTO_ORIGINAL, c.IMPRESSAO_VENCIMENTO_FAT,",
        "       titulo.VALOR, titulo.DESCONTO, titulo.DATA_DESCONTO, ec.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
        "       cli.RAZAO_SOCIAL, cli.ENDERECO || ' ' || cli.NUMERO ENDERECO, cli.CEP, cli.CGC, cli.TIPO_PESSOA,",
        "       cli.INSCRICAO_ESTADUAL,",
        "       cli.ENDERECO_COBRANCA || ' ' || cli.NUMERO_COBRANCA",
        "       || DECODE(cli.CEP_COBRANCA, NULL, NULL, ' - CEP.' || cli.CEP_COBRANCA)",
        "       || DECODE(cli.CIDADE_COBRANCA, NULL, NULL, ' - ' || cli.CIDADE_COBRANCA)",
        "       || DECODE(cli.UF_COBRANCA, NULL, NULL, '-' || cli.UF_COBRANCA) PRACA_PAGAMENTO,",
        "       NVL(cli.BAIRRO_COBRANCA, NVL(cli.BAIRRO, ' - ')) BAIRRO_COBRANCA,",
        "       cli.CIDADE DESCRICAO, cli.UF,",
        "       DECODE(rep.CODIGO_REPRESENTANTE, NULL, NULL, rep.CODIGO_REPRESENTANTE || ' - ' || rep.RAZAO_SOCIAL)"
        " REPRESENTANTE,",
        "       DECODE(b.CODIGO_BANCO, NULL, NULL, b.CODIGO_BANCO || ' - ' || b.NOME) BANCO,",
        "       titulo.ABATIMENTO, TO_CHAR(ns.DATA_SAIDA, 'DD') NOTA_DIA_SAIDA",
        "  FROM KALDO_FIN.TITULO_RECEBER titulo",
        "  JOIN KALDO_FIN.CLIENTE cli ON cli.CODIGO_CLIENTE = titulo.CODIGO_CLIENTE",
        "  LEFT JOIN KALDO_FIN.REPRESENTANTE rep ON rep.CODIGO_REPRESENTANTE = titulo.CODIGO_REPRESENTANTE",
        "  LEFT JOIN KALDO_FIN.BANCO b ON b.CODIGO_BANCO = titulo.CODIGO_BANCO",
        "  JOIN KALDO_FIN.ESPECIE_COBRANCA ec ON ec.ID_ESPECIE_COBRANCA = titulo.ID_ESPECIE_COBRANCA",
        "  CROSS JOIN KALDO.CONFIG_KALDO c",
        "  LEFT JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER rt",
        "         ON rt.SEQUENCIAL_TITULO_RECEBER = titulo.SEQUENCIAL_TITULO_RECEBER",
        "  LEFT JOIN KALDO_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA_SAIDA = rt.SEQUENCIAL_NOTA_SAIDA",
        " WHERE titulo.DATA_BAIXA IS NULL",
        "   AND titulo.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2)",
        " ORDER BY titulo.SEQUENCIAL_TITULO_RECEBER",
    };
    q.open();
    q.first();
    j.Q_Titulo_Observacao.close();
    j.Q_Titulo_Observacao.sql = {
        "SELECT ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1, OBSERVACAO2, OBSERVACAO3,",
        "       OBSERVACAO4",
        "  FROM KALDO_FIN.TITULO_RECEBER_OBSERVACAO",
        " WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber",
    };
}

std::string notaAcordo(const data::Value& titulo)
{
    auto a = U_KALDO::detail::abre(
        {"SELECT 1 FROM DUAL",
         " WHERE EXISTS (SELECT 1 FROM KALDO_FIN.INSTRUCAO_TITULO it",
         "                 JOIN KALDO_FIN.INSTRUCAO_COBRANCA ic",
         "                   ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA",
         "                WHERE it.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber",
         "                  AND ic.CAMPO_MODIFICACAO = 'A')",
         "   AND EXISTS (SELECT 1 FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r",
         "                 JOIN KALDO_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = r.SEQUENCIAL_PEDIDO",
         "                 JOIN KALDO_VEN.ITEM_PEDIDO ip ON ip.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO",
         "                WHERE r.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber",
         "                  AND ip.DESCONTO_CONTRATUAL > 0)"},
        {{"sequencial_titulo_receber", titulo}});
    return a->isEmpty() ? std::string() : "REF. ACORDO COMERCIAL";
}

// The property column when the counter sale names one, else the title's.
std::string daPropriedade(const data::Query& prop, const char* campo, const data::Query& q, const char* doTitulo)
{
    if (!prop.isEmpty()) {
        std::string v = texto(prop, campo);
        if (!v.empty()) return v;
    }
    return texto(q, doTitulo);
}

void layout(JanelaDuplicata& j, const data::Query& q, const data::Query& prop, const std::string& acordo)
{
    auto& p = j.RDPrintDup;
    Rotinas::DataHora d;
    Rotinas::DecodificaDataHora(q.fieldByName("Data_Emissao").asDateTime(), d);
    std::string mes = rtl::upper(Rotinas::MesExtenso(d.mes));
    std::string ano = rtl::formatFloat("0000", d.ano);

    p.Imp(7, 56, rtl::formatFloat("00", d.dia) + " DE " + mes + " DE " + ano);
    p.Imp(9, 7, mes);
    p.Imp(9, 22, ano);
    p.ImpF(11, 29, texto(q, "numero_titulo"), {comp17});
    p.Imp(11, 38, "R$");
    p.Imp(11, 41, Rotinas::PadLeftSpaces(rtl::formatFloat(",0.00", numero(q, "valor")), 10));
    p.ImpF(11, 53, texto(q, "numero_titulo"), {comp17});
    // The first due date when the configuration prints it.
    std::string vencimento = texto(q, texto(q, "IMPRESSAO_VENCIMENTO_FAT") == "O" ? "DATA_VENCIMENTO_ORIGINAL"
                                                                                   : "DATA_VENCIMENTO");
    p.ImpF(11, 62, texto(q, "data_emissao") == vencimento ? "C/Apresen." : vencimento, {comp12});
    if (numero(q, "abatimento") > 0) {
        p.ImpF(13, 36, "R$ " + texto(q, "abatimento") + " " + acordo, {comp17});
    } else if (numero(q, "desconto") > 0) {
        p.Imp(13, 38, texto(q, "desconto"));
        p.Imp(13, 60, texto(q, "data_desconto"));
    }
    p.ImpF(14, 38, j.CondEspeciais, {comp17});
    p.Imp(15, 39, texto(q, "razao_social"));
    p.Imp(16, 39, daPropriedade(prop, "ENDERECO", q, "ENDERECO"));
    p.Imp(17, 39, daPropriedade(prop, "CIDADE", q, "descricao"));
    p.ImpF(17, 66, daPropriedade(prop, "CEP", q, "cep"), {comp17});
    p.ImpF(17, 77, daPropriedade(prop, "UF", q, "uf") + " ", {comp17});
    p.ImpF(18, 39, rtl::copy(texto(q, "praca_pagamento"), 1, 70), {comp17});
    p.ImpF(19, 39, rtl::copy(texto(q, "bairro_cobranca"), 1, 50), {comp17});
    std::string cgc = texto(q, "CGC");
    p.ImpF(20, 39, texto(q, "Tipo_Pessoa") == "J" ? Rotinas::FormataCNPJ(cgc) : Rotinas::FormataCPF(cgc), {comp17});
    p.ImpF(20, 66, daPropriedade(prop, "INSCRICAO_PRODUTOR", q, "inscricao_estadual"), {comp17});
    duplicata::extensoEmPartes(j, numero(q, "valor"), 43, true);
    p.Imp(22, 38, rtl::upper(Rotinas::RemoveCaracteresEspeciais(j.texto1)));
    p.Imp(23, 38, rtl::upper(Rotinas::RemoveCaracteresEspeciais(j.texto2)));
    p.Imp(24, 38, rtl::upper(Rotinas::RemoveCaracteresEspeciais(j.texto3)));
    std::string dia = texto(q, "nota_dia_saida");
    if (!rtl::trim(dia).empty()) p.Imp(31, 29, dia);
    p.Imp(32, 29, texto(q, "descricao_especie_cobranca"));
    p.Imp(33, 29, rtl::copy("REPRESENTANTE.: " + texto(q, "representante"), 1, 52));
}

void observacoes(JanelaDuplicata& j, const data::Value& titulo)
{
    auto& o = j.Q_Titulo_Observacao;
    o.close();
    o.paramByName("sequencial_titulo_receber").setValue(titulo);
    o.open();
    int linha = 13;
    for (o.first(); !o.eof(); o.next(), ++linha) {
        j.RDPrintDup.Imp(linha, 2, texto(o, "Observacao1"));
        j.RDPrintDup.Imp(linha, 5, texto(o, "observacao2"));
        j.RDPrintDup.Imp(linha, 13, texto(o, "observacao3"));
        j.RDPrintDup.Imp(linha, 17,
                         Rotinas::PadLeftSpaces(rtl::formatFloat("0.00", o.fieldByName("observacao4").asFloat()), 10));
    }
}

} // namespace

void Impressao_Duplicata_Lustav(void* F_Nota_Faturada)
{
    JanelaDuplicata& j = janelaDuplicataDe(F_Nota_Faturada);
    condicoesEspeciais(j);
    abreTitulos(j);
    auto& q = j.Q_Impressao_Duplicata;
    data::Query propriedade;
    propriedade.sql = {
        "SELECT p.INSCRICAO_PRODUTOR, p.ENDERECO, p.CIDADE, p.CEP, p.UF, tr.SEQUENCIAL_TITULO_RECEBER",
        "  FROM KALDO_FIN.TITULO_RECEBER tr",
        "  JOIN KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER r ON r.SEQUENCIAL_TITULO_RECEBER = tr.SEQUENCIAL_TITULO_RECEBER",
        "  JOIN KALDO_FIN.VENDA_PDV v ON v.ID_VENDA_PDV = r.ID_VENDA_PDV",
        "  JOIN KALDO_COOP.PROPRIEDADE_RURAL p ON p.ID_PROPRIEDADE_RURAL = v.ID_PROPRIEDADE_RURAL",
        " WHERE tr.SEQUENCIAL_TITULO_RECEBER = :p_sequencial_titulo_receber",
    };
    for (; !q.eof(); q.next()) {
        data::Value titulo = q.fieldValue("sequencial_titulo_receber");
        j.RDPrintDup.Abrir();
        std::string acordo = notaAcordo(titulo);
        propriedade.close();
        propriedade.paramByName("p_sequencial_titulo_receber").setValue(titulo);
        propriedade.open();
        layout(j, q, propriedade, acordo);
        observacoes(j, titulo);
        // Marked only once the job printed: not after a cancelled set-up or a preview.
        bool confirmado = j.RDPrintDup.Setup();
        bool previa = j.RDPrintDup.OpcoesPreview.Preview;
        if (previa) j.RDPrintDup.OpcoesPreview.BotaoImprimir = print::Inativo;
        j.RDPrintDup.Fechar();
        if (confirmado && !previa) duplicata::marcaImpressa(titulo);
    }
}

} // namespace printing
