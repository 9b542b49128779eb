// The taxpayer numbers and access keys the test fixtures and the demo seed mean as real ones
// pass their check digits, as the stand-in manager checks them: each CNPJ named as one (an
// XML <CNPJ>, a TX2 CNPJ_ line, a literal beside a CNPJ, CGC or key field) wherever its value
// appears, and each NF-e, CT-e or MDF-e access key (its own digit, and the issuer's CNPJ or
// CPF in it). A case that checks the refusal of a wrong digit keeps its number in
// kDeProposito, with the test that needs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "edoc/testing/ManagerStandin.h"
#include "platform/rtl/CpfCnpj.h"

namespace {

namespace fs = std::filesystem;

struct Numero {
    std::string digitos;
    int linha = 0;
    bool chave = false;     // 44 digits in the form of an access key
    bool nomeado = false;   // a CNPJ named as one where it stands
};

bool digito(char c) { return c >= '0' && c <= '9'; }
bool letraOuDigito(char c) { return digito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

std::string minusculas(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

bool nomeiaCnpj(std::string_view s) {
    const std::string m = minusculas(s);
    return m.find("cnpj") != std::string::npos || m.find("cgc") != std::string::npos;
}

// State, month and model of an NF-e (55, 65), CT-e (57, 67), MDF-e (58) or CF-e (59) key:
// a boleto's bar code has none of them.
bool formaDeChave(const std::string& d) {
    static const std::set<std::string> estados = {"11", "12", "13", "14", "15", "16", "17", "21", "22",
                                                  "23", "24", "25", "26", "27", "28", "29", "31", "32",
                                                  "33", "35", "41", "42", "43", "50", "51", "52", "53"};
    static const std::set<std::string> modelos = {"55", "57", "58", "59", "65", "66", "67"};
    const std::string mes = d.substr(4, 2);
    return estados.count(d.substr(0, 2)) && mes >= "01" && mes <= "12" && modelos.count(d.substr(20, 2));
}

// "99.999.999/9999-99" at i.
bool cnpjImpresso(const std::string& t, size_t i) {
    static const std::string forma = "99.999.999/9999-99";
    if (i + forma.size() > t.size()) return false;
    for (size_t k = 0; k < forma.size(); ++k)
        if (forma[k] == '9' ? !digito(t[i + k]) : t[i + k] != forma[k]) return false;
    return true;
}

// Whether the CNPJ at [s, e) is named as one: the value of an XML element or a key=value line
// whose name says CNPJ or CGC, or a literal alone in its quotes with a CNPJ, CGC or key name
// on its line or the lines just before (the column list of an INSERT, a table's fields).
bool nomeadoComoCnpj(const std::string& t, size_t s, size_t e) {
    if (s > 0 && t[s - 1] == '>') {
        const size_t abre = t.rfind('<', s - 1);
        if (abre != std::string::npos && t[abre + 1] != '/') {
            const std::string marca = t.substr(abre + 1, s - 1 - abre - 1);
            if (nomeiaCnpj(marca.substr(0, marca.find(' ')))) return true;
        }
    }
    if (s > 0 && t[s - 1] == '=') {
        size_t i = s - 1;
        while (i > 0 && letraOuDigito(t[i - 1])) --i;
        if (nomeiaCnpj(std::string_view(t).substr(i, s - 1 - i))) return true;
    }
    if (s > 0 && e < t.size() && (t[s - 1] == '"' || t[s - 1] == '\'') && t[e] == t[s - 1]) {
        size_t inicio = s;
        for (int linhas = 0; linhas <= 8 && inicio > 0; ++linhas) {
            const size_t quebra = t.rfind('\n', inicio - 1);
            inicio = quebra == std::string::npos ? 0 : quebra;
        }
        const size_t fim = std::min(t.find('\n', e), t.size());
        const std::string janela = minusculas(std::string_view(t).substr(inicio, fim - inicio));
        if (nomeiaCnpj(janela) || janela.find("chave") != std::string::npos) return true;
    }
    return false;
}

// The CNPJs (14 digits, or printed) and the access keys (44 digits) of a text.
std::vector<Numero> numerosDe(const std::string& t) {
    std::vector<Numero> r;
    int linha = 1;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\n') ++linha;
        if (!digito(t[i]) || (i > 0 && digito(t[i - 1]))) continue;
        size_t j = i;
        std::string d;
        if (cnpjImpresso(t, i)) {
            j = i + 18;
            for (size_t k = i; k < j; ++k)
                if (digito(t[k])) d += t[k];
        } else {
            while (j < t.size() && digito(t[j])) ++j;
            d = t.substr(i, j - i);
        }
        if (j < t.size() && digito(t[j])) continue;
        if (d.size() == 14) r.push_back({d, linha, false, nomeadoComoCnpj(t, i, j)});
        else if (d.size() == 44 && formaDeChave(d)) r.push_back({d, linha, true, false});
        i = j - 1;
    }
    return r;
}

// A CNPJ, or a CPF padded with zeros to its 14 digits (a producer's key, a CPF_CNPJ field).
bool cnpjOuCpfValido(const std::string& d) {
    return rtl::isValidCnpj(d) || (d.starts_with("000") && rtl::isValidCpf(d.substr(3)));
}

// Why the number is wrong; "" when it is right.
std::string erroDe(const Numero& n) {
    if (!n.chave) return cnpjOuCpfValido(n.digitos) ? "" : "CNPJ with wrong check digits";
    if (edoc::testing::digitoChaveAcesso(n.digitos.substr(0, 43)) != n.digitos[43]) return "key with a wrong check digit";
    if (!cnpjOuCpfValido(n.digitos.substr(6, 14))) return "key of an issuer whose CNPJ has wrong check digits";
    return "";
}

// The lines of an XML text whose document's <cDV> is not the last digit of the key in its Id.
std::vector<int> cdvErrados(const std::string& t) {
    std::vector<int> r;
    for (size_t i = t.find(" Id=\""); i != std::string::npos; i = t.find(" Id=\"", i + 1)) {
        size_t k = i + 5;
        while (k < t.size() && std::isalpha(static_cast<unsigned char>(t[k]))) ++k;   // NFe, CTe, MDFe
        if (k + 44 > t.size() || t.find_first_not_of("0123456789", k) != k + 44) continue;
        const size_t cdv = t.find("<cDV>", k), proximo = t.find(" Id=\"", k);
        if (cdv == std::string::npos || (proximo != std::string::npos && proximo < cdv)) continue;
        if (t[cdv + 5] != t[k + 43]) r.push_back(static_cast<int>(std::count(t.begin(), t.begin() + cdv, '\n')) + 1);
    }
    return r;
}

struct DeProposito {
    const char* arquivo;
    const char* numero;
    const char* porque;
};

// Wrong on purpose, or not anybody's number: each with the test that needs it.
constexpr DeProposito kDeProposito[] = {
    {"tests/edoc/Tx2Test.cpp", "11222333000182", "the issuer's wrong CNPJ is refused (207)"},
    {"tests/edoc/Tx2Test.cpp", "45997418000154", "the recipient's wrong CNPJ is refused (208)"},
    {"tests/edoc/Tx2Test.cpp", "33444555000172", "the carrier's wrong CNPJ is refused (542)"},
    {"tests/edoc/golden/cfe_cupom.tx2", "22222222222222", "the SAT's test environment's software house"},
    {"tests/edoc/golden/cfe_cupom.tx2", "11111111111111", "the SAT's test environment's taxpayer"},
    {"tests/edoc/SATTest.cpp", "22222222222222", "the SAT's test environment's software house"},
    {"tests/edoc/SATTest.cpp", "11111111111111", "the SAT's test environment's taxpayer"},
    {"tests/platform/rtl/ExtensoTest.cpp", "11222333000180", "CpfCnpj.CheckDigits refuses a wrong digit"},
    {"tests/framework/routines/SessaoTest.cpp", "11222333000180", "CNPJValido refuses a wrong digit"},
    {"tests/framework/routines/SessaoTest.cpp", "11111111111111", "CNPJValido follows the database check's refusal"},
    {"tests/framework/routines/SessaoTest.cpp", "99999999999999", "CNPJValido refuses a wrong digit"},
    {"tests/framework/routines/TextoTest.cpp", "00000123456789", "FormataCNPJ pads any digits"},
    {"tests/framework/routines/TextoTest.cpp", "12345678901234", "FormataCNPJ cuts any digits"},
    {"tests/database/standin_test.cpp", "11222333000182", "KALDO_MAT.CNPJ refuses a wrong digit"},
    {"tests/billing/RegrasDetalheRomaneioTest.cpp", "11222333000182", "the freight payment's wrong CNPJ is refused"},
    {"tests/payables/RegrasTest.cpp", "11444777000162", "the favoured party's wrong CNPJ is refused"},
    {"tests/platform/ui/ControlsTest.cpp", "12345678000190", "any digits typed through the CNPJ mask"},
    {"tests/platform/ui/ControlsTest.cpp", "99999999999999", "the CNPJ mask's own digits"},
    {"tests/framework/routines/ControlesTest.cpp", "99999999999999", "a mask's digits"},
    {"tests/platform/sqlite/functions_test.cpp", "99999999999999", "a number format's digits"},
    {"tests/billing/FaturamentoTest.cpp", "12345678901234", "a justification text's digits"},
    {"tests/purchases/RegrasTest.cpp", "35240611222333", "the first digits of a key typed into the search"},
    {"tests/purchases/WsMdeTest.cpp", "55001000000011", "a piece of the key of an alphanumeric CNPJ"},
};

std::string leArquivo(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DigitosFixtures, TheScanFindsCnpjsWhereTheyAreNamedAndKeysByTheirForm) {
    struct Caso {
        const char* texto;
        bool nomeado;
        bool chave;
    } casos[] = {
        {"<emit><CNPJ>55444333000122</CNPJ>", true, false},
        {"<CNPJProd>55444333000122</CNPJProd>", true, false},
        {"<cEAN>07891234567895</cEAN>", false, false},
        {"CNPJ_X04=55444333000122\n", true, false},
        {"DHEMI_B09=20240612103000\n", false, false},
        {"\"INSERT INTO F (ID, NOME, CGC)\"\n\" VALUES (1, 'X', '55444333000122')\"", true, false},
        {"chaveNFe(11, \"55444333000122\")", true, false},
        {"{\"cgc\", Value(\"55.444.333/0001-22\")}", true, false},
        {"setString(\"55444333000122\")", false, false},
        {"Id=\"CTe35240655444333000122570010000002001000002005\"", false, true},
        {"\"00190500954014481606906809350314337370000000100\"", false, false},
        {"\"00193373700000001000500940144816060680935031\"", false, false},
    };
    for (const Caso& c : casos) {
        const std::vector<Numero> n = numerosDe(c.texto);
        EXPECT_EQ(std::any_of(n.begin(), n.end(), [](const Numero& x) { return x.nomeado; }), c.nomeado) << c.texto;
        EXPECT_EQ(std::any_of(n.begin(), n.end(), [](const Numero& x) { return x.chave; }), c.chave) << c.texto;
    }
    const std::string cte = "<infCte Id=\"CTe35240655444333000100570010000002001000002008\">\n<ide><cDV>";
    EXPECT_TRUE(cdvErrados(cte + "8</cDV>").empty());
    EXPECT_EQ(cdvErrados(cte + "5</cDV>"), std::vector<int>{2});
}

TEST(DigitosFixtures, EveryCnpjAndAccessKeyMeantAsRealPassesItsCheckDigits) {
    const fs::path raiz = BRENVO_SOURCE_DIR;
    const fs::path proprio = fs::path(__FILE__).filename();
    const std::set<std::string> extensoes = {".cpp", ".h", ".xml", ".txt", ".tx2", ".json", ".csv", ".sql", ".EXP"};
    std::map<std::string, std::vector<Numero>> porArquivo;
    std::set<std::string> cnpjs;   // every value named as a CNPJ somewhere
    std::string errados;
    for (const char* pasta : {"tests", "host", "database"})
        for (const auto& e : fs::recursive_directory_iterator(raiz / pasta)) {
            if (!e.is_regular_file() || !extensoes.count(e.path().extension().string()) || e.path().filename() == proprio)
                continue;
            const std::string texto = leArquivo(e.path());
            const std::string arquivo = fs::relative(e.path(), raiz).generic_string();
            if (e.path().extension() == ".xml")
                for (int linha : cdvErrados(texto))
                    errados += "\n  " + arquivo + ":" + std::to_string(linha) + " <cDV>: not the last digit of the key";
            std::vector<Numero> n = numerosDe(texto);
            for (const Numero& x : n)
                if (x.nomeado) cnpjs.insert(x.digitos);
            if (!n.empty()) porArquivo[arquivo] = std::move(n);
        }
    std::set<std::pair<std::string, std::string>> usados;
    int cnpjsVistos = 0, chavesVistas = 0;
    for (const auto& [arquivo, numeros] : porArquivo)
        for (const Numero& n : numeros) {
            if (!n.chave && !cnpjs.count(n.digitos)) continue;
            ++(n.chave ? chavesVistas : cnpjsVistos);
            const std::string erro = erroDe(n);
            if (erro.empty()) continue;
            const auto proposito = std::find_if(std::begin(kDeProposito), std::end(kDeProposito), [&](const DeProposito& d) {
                return arquivo == d.arquivo && n.digitos == d.numero;
            });
            if (proposito != std::end(kDeProposito)) usados.insert({arquivo, n.digitos});
            else errados += "\n  " + arquivo + ":" + std::to_string(n.linha) + " " + n.digitos + ": " + erro;
        }
    EXPECT_GT(cnpjsVistos, 500);
    EXPECT_GT(chavesVistas, 100);
    EXPECT_TRUE(errados.empty()) << "numbers with wrong check digits:" << errados;
    for (const DeProposito& d : kDeProposito)
        EXPECT_TRUE(usados.count({d.arquivo, d.numero})) << d.arquivo << " no longer holds the wrong " << d.numero
                                                          << " (" << d.porque << "): drop it from the list";
}

} // namespace
