#include "printing/invoices/NotaLimitada.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;

std::string NotaLimitada::dinheiro(const char* campo) { return fmt("###,###,##0.00", num(campo)); }

bool NotaLimitada::comEstado() { return !rtl::trim(texto(q(), "UF_CLIENTE")).empty(); }

void NotaLimitada::ImprimeObservacao(const std::string& texto)
{
    std::string t = U_KALDO::TextoEmLinhaUnica(texto);
    for (int k = 0; k < 3; ++k) {
        std::string parte = rtl::copy(t, 1 + k * larguraObservacao, larguraObservacao);
        if (parte.empty()) continue;
        p.Imp(linha, colunaTexto, parte);
        ++linha;
        ++contagem;
    }
}

void NotaLimitada::ImprimeTextoQuebrado(const std::string& texto)
{
    std::string t = Rotinas::RemoveCaracteresEspeciais(texto);
    if (t.find('\r') == std::string::npos) {
        p.Imp(linha, colunaTexto, t);
        return;
    }
    t = rtl::stringReplace(t, "\n", "", rtl::ReplaceAll);
    std::size_t inicio = 0, cr;
    while ((cr = t.find('\r', inicio)) != std::string::npos) {
        p.Imp(linha, colunaTexto, t.substr(inicio, cr + 1 - inicio));
        ++linha;
        ++contagem;
        inicio = cr + 1;
    }
    if (inicio < t.size()) p.Imp(linha, colunaTexto, t.substr(inicio));
}

double NotaLimitada::percentualBase()
{
    auto& par = j.Q_Parametros;
    return par.active() && !par.isEmpty() ? par.fieldByName("PERCENTUAL_BASE").asFloat() : 0;
}

void NotaLimitada::abreResumo()
{
    auto& r = j.Q_Resumo;
    r.close();
    r.paramByName("Sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    r.open();
}

data::Value NotaLimitada::tabelaPauta()
{
    return U_KALDO::detail::valor({"SELECT /*PRG#" + prg + "*/ C.tabela_pauta  ", "  FROM kaldo.config_kaldo C"});
}

void NotaLimitada::abreClassificacoes()
{
    classificacoes.clear();
    auto c = U_KALDO::detail::abre(
        {" SELECT /*PRG#" + prg + "*/ DISTINCT CF.Codigo_Classificacao Codigo_Classificacao, ",
         "        CF.CODIGO_NCM Classificacao_Fiscal ", "   FROM Kaldo_Fis.Classificacao_Fiscal CF, ",
         "        KALDO_VEN.PRODUTO P, ", "        KALDO_VEN.ITEM_SAIDA_PRODUTO NS ",
         "  WHERE CF.Id_Classificacao_Fiscal          = P.Id_Classificacao_Fiscal ",
         "    AND P.Sequencial_Produto                = NS.Sequencial_Produto ",
         "    AND NS.SEQUENCIAL_NOTA_SAIDA            = :SEQ_NOTA "},
        {{"SEQ_NOTA", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    for (c->first(); !c->eof(); c->next())
        classificacoes.emplace_back(c->fieldByName("Codigo_Classificacao").asString(),
                                    c->fieldByName("Classificacao_Fiscal").asString());
}

void NotaLimitada::duplicatas()
{
    auto& f = j.Q_Fatura;
    f.close();
    f.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    f.open();
    int n = 0;
    for (f.first(); !f.eof() && n < 4; f.next()) duplicata(++n, f);
}

void NotaLimitada::itens()
{
    auto& i = j.Q_Item_Nota;
    i.close();
    i.sql.clear();
    i.sql = j.Q_Item_Nota_Frig.sql;
    i.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    i.open();
    linha = linhaItens;
    for (i.first(); !i.eof(); i.next()) {
        ++linha;
        ++contagem;
        if (!i.fieldByName("CODIGO_PRODUTO").isNull())
            linhaProduto(i);
        else if (i.fieldByName("OBSERVACAO_CORPO").isNull())
            linhaDesconto(i);
        else
            linhaCorpo(i);
    }
}

void NotaLimitada::nota()
{
    // Nothing is numbered or marked after a cancelled set-up or in a preview; a reprint
    // keeps the invoice's own number.
    bool grava = iniciaNota(p) && !jaImpressa(q());
    double numero = numeroNota(j);
    contagem = 0;
    cabecalho();
    isento = isentoSuframa(q());
    if (grava) atualizaTitulos(j, numero);
    duplicatas();
    itens();
    ++linha;
    abreObservacao(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    for (j.Q_Observacao.first(); !j.Q_Observacao.eof(); j.Q_Observacao.next())
        ImprimeObservacao(j.Q_Observacao.fieldByName("OBSERVACAO").asString());
    if (contagem > limite) itensDemais();
    data::Value tipoFrete;
    auto& i = j.Q_Item_Nota;
    if (!i.isEmpty()) {
        i.last();
        tipoFrete = i.fieldValue("TIPO_FRETE");
    }
    abreFrete(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
    abreClassificacoes();
    fimDaNota();
    // The job ends before the marking: an invoice whose output failed stays unmarked.
    p.Fechar();
    if (grava) marcaNotaC(j, numero);
}

} // namespace printing
