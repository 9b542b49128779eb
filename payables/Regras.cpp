/*
 * Holds the rules for searching titles, numbering and dating instalments and working out amounts,
 * and keeps no state between calls beyond constant tables. In a search, the field's index picks
 * its operators and its numbered SQL block, ValorPesquisa shapes the typed text for the operator,
 * and AplicaOperadorCriterio writes that operator into the block's lines. For instalments,
 * SeparaNumeroParcela splits a title number, PrimeiroContador finds where counting goes on, and
 * NumeroDaParcela joins the parts again.
 */
#include "payables/Regras.h"

#include <cmath>
#include <cstdio>

#include "framework/bases/Clausulas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace pagar {

// The position in this table is the field's index everywhere: Data_Vencimento, at 7, goes with
// block CRITERIO-07. Inserting or moving an entry shifts the block numbers of those after it, and
// a new entry also needs the loop in BlocosPesquisa extended.
const std::array<CampoPesquisa, 14> kCamposPesquisa{{
    {"Numero_Titulo", "NUMERO_TITULO", TipoCampo::Texto},
    {"Sequencial_Titulo_Pagar", "CHAVE", TipoCampo::Numero},
    {"Codigo_Especie", "CODIGO_ESPECIE", TipoCampo::Texto},
    {"Numero_Titulo_Banco", "NUMERO_TITULO_BANCO", TipoCampo::Texto},
    {"Favorecido", "FAVORECIDO", TipoCampo::Texto},
    {"Nome_Fantasia_Fornecedor", "NOME_FANTASIA", TipoCampo::Texto},
    {"Data_Emissao", "DATA_EMISSAO", TipoCampo::Data},
    {"Data_Vencimento", "DATA_VENCIMENTO", TipoCampo::Data},
    {"Data_Baixa", "DATA_BAIXA", TipoCampo::Data},
    {"Valor", "VALOR", TipoCampo::Numero},
    {"Código Fornecedor", "CODIGO_FORNECEDOR", TipoCampo::Texto},
    {"No. Ordem Venda", "NUMERO_ORDEM_VENDA", TipoCampo::Texto},
    {"No. Referência Frigorifico", "NUMERO_REFERENCIA_FRIGORIFICO", TipoCampo::Texto},
    {"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", TipoCampo::Texto},
}};

// Text fields get the three partial-match operators ahead of the comparisons. An index outside the
// table, such as -1 for no selection, gets the comparisons alone.
std::vector<std::string> OperadoresCampo(int indiceCampo) {
    std::vector<std::string> comparacoes{"=", "<", "<=", ">", ">=", "<>"};
    if (indiceCampo >= 0 && indiceCampo < int(kCamposPesquisa.size()) &&
        kCamposPesquisa[size_t(indiceCampo)].tipo == TipoCampo::Texto)
        comparacoes.insert(comparacoes.begin(), {"Contendo", "Iniciado", "Finalizado"});
    return comparacoes;
}

std::vector<std::string> BlocosSituacao(const std::string& a, const std::string& l, const std::string& v) {
    struct Linha {
        const char *a, *l, *v;
        std::vector<std::string> blocos;
    };
    // Columns are open, settled and overdue. "Open" alone means not yet due, hence A with B; open
    // plus overdue is every unsettled title, so A is enough. Combinations not listed give no
    // block, meaning no state filter.
    static const Linha tabela[] = {
        {"S", "N", "N", {"CRITERIO-A", "CRITERIO-B"}}, {"S", "S", "N", {"CRITERIO-F"}},
        {"S", "N", "S", {"CRITERIO-A"}},               {"N", "S", "N", {"CRITERIO-D"}},
        {"N", "S", "S", {"CRITERIO-C"}},               {"N", "N", "S", {"CRITERIO-A", "CRITERIO-C"}},
    };
    for (const Linha& x : tabela)
        if (a == x.a && l == x.l && v == x.v) return x.blocos;
    return {};
}

const std::vector<std::string>& BlocosPesquisa() {
    static const std::vector<std::string> blocos = [] {
        std::vector<std::string> b;
        for (int i = 0; i <= 13; ++i) b.push_back(BlocoCampo(i));
        for (const char* t : {"A", "B", "C", "D", "E", "U", "U2", "R", "F"}) b.push_back(std::string("CRITERIO-") + t);
        return b;
    }();
    return blocos;
}

std::string BlocoCampo(int indiceCampo) {
    char b[16];
    std::snprintf(b, sizeof b, "CRITERIO-%02d", indiceCampo);
    return b;
}

// The wildcards go on after trimming and case conversion, so " abc " in upper case gives "%ABC%"
// for Contendo and "ABC%" for Iniciado. Other operators get the text without wildcards.
std::string ValorPesquisa(const std::string& texto, Caixa caixa, const std::string& operador) {
    std::string v = rtl::trim(texto);
    if (caixa == Caixa::Maiuscula) v = rtl::upperAccents(v);
    else if (caixa == Caixa::Minuscula) v = rtl::lowerAccents(v);
    if (operador == "Contendo") return "%" + v + "%";
    if (operador == "Iniciado") return v + "%";
    if (operador == "Finalizado") return "%" + v;
    return v;
}

std::vector<std::string> AplicaOperadorCriterio(std::vector<std::string> linhas, const std::string& tag,
                                                const std::string& operador) {
    const std::string novo = bases::OperadorPesquisa(operador);
    // An unknown or empty operator stops here, before any line is touched.
    if (novo.empty()) throw rtl::Exception("Selecione um operador da lista para a pesquisa!");
    for (std::string& l : linhas) {
        if (l.find(tag) == std::string::npos) continue;
        std::string r;
        // Every "=" of a tagged line is replaced, so such a line should hold no other "=" than the
        // one to change. Building a new string keeps an "=" inside `novo`, as in "<=", from being
        // replaced again.
        for (char c : l) {
            if (c == '=') r += novo;
            else r += c;
        }
        l = r;
    }
    return linhas;
}

// Both ends are included and times of day are ignored. With 5 days, today and the five days before
// it pass; with 0, only today does.
bool EmissaoPermitida(rtl::DateTime emissao, rtl::DateTime hoje, int dias) {
    double d = std::floor(emissao.value), h = std::floor(hoje.value);
    return d >= h - dias && d <= h;
}

std::string LimpaNumeroTitulo(const std::string& numero) {
    static const std::vector<std::pair<std::u32string, char32_t>> trocas{
        {U"$@^`~ª´º", U'.'},   {U"ÀÁÂÃÄ", U'A'}, {U"ÈÉÊË", U'E'}, {U"ÌÍÎÏ", U'I'}, {U"ÒÓÔÕÖ", U'O'},
        {U"ÙÚÛÜ", U'U'},       {U"àáâãä", U'a'}, {U"èéêë", U'e'}, {U"ìíîï", U'i'}, {U"òóôõö", U'o'},
        {U"ùúûü", U'u'},
    };
    // Works on UTF-32 so that an accented letter is one character to find and replace. The length
    // stays the same: "Nº 12" becomes "N. 12".
    std::u32string s = rtl::toUtf32(numero);
    for (char32_t& c : s)
        for (const auto& [de, para] : trocas)
            if (de.find(c) != std::u32string::npos) c = para;
    return rtl::toUtf8(s);
}

NumeroParcelado SeparaNumeroParcela(const std::string& numero) {
    // positions count characters from 1, as the database's INSTR and SUBSTR do
    std::u32string original = rtl::toUtf32(numero);
    // "/" and "-" both separate, but only this copy is changed; prefix and suffix are cut from the
    // original. "1057-2/3" gives prefix "1057", instalment "2" and suffix "3".
    std::u32string f = original;
    for (char32_t& c : f)
        if (c == U'/') c = U'-';
    size_t p1 = f.find(U'-');
    size_t p2 = p1 == std::u32string::npos ? std::u32string::npos : f.find(U'-', p1 + 1);
    long long inicio = p1 == std::u32string::npos ? 1 : (long long)p1 + 2;   // first "-" + 1 (0 + 1 when absent)
    long long fim = p2 == std::u32string::npos ? -1 : (long long)p2;          // second "-" - 1 (0 - 1 when absent)
    auto substr = [](const std::u32string& s, long long de, long long n) -> std::u32string {
        if (de < 1) de = 1;
        if (n <= 0 || de > (long long)s.size()) return {};
        return s.substr(size_t(de - 1), size_t(n));
    };
    NumeroParcelado r;
    // a number without instalment is the first one: its instalments follow it ("1057-2")
    if (p1 == std::u32string::npos) {
        r.prefixo = rtl::trim(numero);
        r.parcela = "1";
        return r;
    }
    r.prefixo = rtl::toUtf8(substr(original, 1, inicio - 2));
    if (fim > 0) r.sufixo = rtl::toUtf8(substr(original, fim + 2, (long long)original.size()));
    // Without a second separator `fim` is -1 and the instalment runs to the end of the number. An
    // empty one, as in "1057-", becomes "1" below.
    std::u32string parcela = fim < inicio ? substr(f, inicio, (long long)f.size()) : substr(f, inicio, fim - inicio + 1);
    r.parcela = rtl::trim(rtl::toUtf8(parcela));
    if (r.parcela.empty()) r.parcela = "1";
    return r;
}

// Continues after the instalment already in the number: "1057" was split as instalment "1", so the
// next is 2 and NumeroDaParcela gives "1057-2". An instalment that is not a number starts the
// count at 1.
long long PrimeiroContador(const NumeroParcelado& n) {
    std::int64_t v;
    if (!rtl::tryStrToInt64(n.parcela, v)) return 1;
    return v + 1;
}

std::string NumeroDaParcela(const NumeroParcelado& n, long long contador) {
    std::string s = n.prefixo + "-" + std::to_string(contador);
    if (!n.sufixo.empty()) s += "/" + n.sufixo;
    return s;
}

rtl::DateTime VencimentoParcela(RegraVencimento regra, rtl::DateTime base, rtl::DateTime anterior, int i,
                                int diasProjecao) {
    switch (regra) {
    case RegraVencimento::ProjecaoDias: return anterior.addDays(diasProjecao);
    // Months are counted from `base`, not from the previous instalment, so an adjustment for a
    // short month does not carry over to later ones.
    case RegraVencimento::DiaFixo: return rtl::addMonths(base, i);
    case RegraVencimento::DataFixa: break;
    }
    return anterior;
}

double ValorLiquidoCalculado(const ValoresTitulo& t, rtl::DateTime hojeData) {
    if (t.baixado) return 0;
    double hoje = std::floor(hojeData.value);
    double base = t.valor;
    if (t.abatimento > 0) base -= t.abatimento;
    double vencimento = t.vencimentoOriginal ? std::floor(t.vencimentoOriginal->value) : 0;
    double referencia = vencimento;
    int semana = rtl::DateTime(hoje).dayOfWeek();   // 1 Sunday .. 7 Saturday
    // On a Monday, a due date on Saturday or Sunday is moved to Monday, so paying then brings no
    // fine or interest. From Tuesday on the original date counts: due Saturday and paid Tuesday is
    // three days of interest.
    if (semana == 2) {
        int diaVenc = rtl::DateTime(referencia).dayOfWeek();
        if (diaVenc == 7) referencia += 2;
        else if (diaVenc == 1) referencia += 1;
    }
    // without an original due date nothing is late: no fine, no interest
    bool atrasado = t.vencimentoOriginal && hoje > referencia;
    double multa = atrasado && t.multa > 0 ? t.multa : 0;
    double juros = atrasado && t.moraDiaria > 0 ? (hoje - referencia) * t.moraDiaria : 0;
    double jurosValor = t.valorJuros > 0 ? t.valorJuros : 0;
    double desconto = 0;
    // The discount still holds on its last day. A percentage is taken from the full value, before
    // the abatement: 5 on 200 is 10.
    if (t.dataDesconto && std::floor(t.dataDesconto->value) >= hoje && t.desconto > 0)
        desconto = t.descontoPercentual ? t.desconto / 100 * t.valor : t.desconto;
    double descontoDiario = 0;
    if (t.vencimentoOriginal && vencimento > hoje && t.descontoDiario > 0)
        descontoDiario = t.descontoDiario * (vencimento - hoje);
    double soma = base + multa + juros + jurosValor;
    double resultado;
    // Without an abatement both discounts apply; with one, the daily discount counts only if there
    // is no other. For 200 with discounts of 10 and 5 the result is 185, but with an abatement of
    // 20 it is 170. The slip fee is added in either case.
    if (t.abatimento <= 0) resultado = soma - desconto - descontoDiario;
    else resultado = desconto > 0 ? soma - desconto : soma - descontoDiario;
    return resultado + t.taxaBoleto;
}

// With n = 2 this rounds to cents, a half going to the even digit: 0.125 becomes 12.5, then 12,
// then 0.12.
double ArredondaValor(int n, double x) { return rtl::roundHalfEven(std::pow(10.0, n) * x) / 100; }

// Comparing the formatted texts ignores differences that two decimals do not show, so 10.001 and
// 10.002 are equal.
bool MesmoValorImpresso(double a, double b) {
    return rtl::formatFloat("##,###,###,##0.00", a) == rtl::formatFloat("##,###,###,##0.00", b);
}

} // namespace pagar
