#include "printing/guides/U_BoletoPreImpresso.h"

#include <utility>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Connection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace printing::boleto {

namespace {

void preparaPagina(print::MatrixPrinter& p, Pagina pagina)
{
    if (pagina == Pagina::DoChamador) return;
    p.FonteTamanhoPadrao = print::S12cpp;
    p.TamanhoQteColunas = 82;
    p.TamanhoQteLinhas = pagina == Pagina::Linhas32 ? 32 : 24;
    if (pagina == Pagina::Linhas32) p.TamanhoQteLPP = print::Oito;
}

void marcaImpresso(const data::Value& sequencial, double n)
{
    U_KALDO::detail::executa({"BEGIN",
                              "  update KALDO_FIN.TITULO_RECEBER",
                              "     set NUMERO_TITULO_BANCO = :numero_titulo_banco, SITUACAO = 'I'",
                              "   where SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber;",
                              "  commit;",
                              "END;"},
                             {{"numero_titulo_banco", data::Value(n)},
                              {"sequencial_titulo_receber", data::Value(data::valueAsFloat(sequencial))}});
}

} // namespace

void imprime(void* titulos, void* impressora, Pagina pagina, Layout layout)
{
    auto* q = static_cast<data::Query*>(titulos);
    auto* p = static_cast<print::MatrixPrinter*>(impressora);
    if (!q || !p) throw rtl::Exception("Títulos ou impressora dos boletos não informados.");

    if (!q->active()) q->open();
    double n = q->isEmpty() ? 0 : q->fieldByName("numero_primeiro_boleto").asFloat();
    q->first();

    preparaPagina(*p, pagina);
    p->Abrir();
    std::vector<std::pair<data::Value, double>> impressos;
    while (!q->eof()) {
        layout(*q, *p, n);
        impressos.emplace_back(q->fieldValue("sequencial_titulo_receber"), n);
        q->next();
        n += 1;
        if (!q->eof()) p->Novapagina();
    }
    bool confirmado = p->Setup();
    if (p->OpcoesPreview.Preview) p->OpcoesPreview.BotaoImprimir = print::Inativo;
    bool marca = confirmado && !p->OpcoesPreview.Preview;
    p->Fechar();
    if (!marca) return;
    for (const auto& [sequencial, numeroBanco] : impressos) marcaImpresso(sequencial, numeroBanco);
}

std::string campo(const data::Query& q, const char* nome)
{
    const auto& f = q.fieldByName(nome);
    return f.isNull() ? std::string() : f.asString();
}

std::string numero(double v) { return rtl::formatFixed(v, 2, true); }

std::string moeda(double v) { return rtl::formatSettings().currencyString + " " + rtl::formatFixed(v, 2, true); }

int terminaEm(std::string_view texto, int fim) { return fim - rtl::length(texto) + 1; }

std::string notasFiscais(const data::Query& q)
{
    data::Value cooperativa;
    try {
        cooperativa = U_KALDO::ConfigValue("CODIGO_COOPERATIVA");
    } catch (const data::DatabaseError&) {
        return {};   // an installation without the column has no cooperative
    }
    if (cooperativa.isNull() || data::valueAsFloat(cooperativa) <= 0) return {};
    auto obs = U_KALDO::detail::abre(
        {"SELECT OBSERVACAO2 FROM KALDO_FIN.TITULO_RECEBER_OBSERVACAO",
         " WHERE SEQUENCIAL_TITULO_RECEBER = :seq ORDER BY ID_TITULO_RECEBER_OBSERVACAO"},
        {{"seq", data::Value(q.fieldByName("SEQUENCIAL_TITULO_RECEBER").asInteger())}});
    if (obs->isEmpty()) return {};
    std::string texto = "Nota Fiscal: ";
    bool primeira = true;
    for (obs->first(); !obs->eof(); obs->next()) {
        if (!primeira) texto += "/";
        texto += obs->fieldByName("OBSERVACAO2").asString();
        primeira = false;
    }
    return texto;
}

} // namespace printing::boleto
