/*
 * Sets up what a certificate test needs: a settings folder of its own, an in-memory database with
 * one company, client and invoice, and a fixed clock. A test adds products and configuration,
 * shows the window, previews a document and reads the job's pages by line and column or against a
 * golden file. Data is written before mostra, so the window finds it when it opens. The destructor
 * puts the clock and the environment back.
 */
#include "Certificado.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/files/Settings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"

namespace teste {

using suporte::binds;

Certificado::Certificado()
{
    // The former value is kept for the destructor, since the variable belongs to the whole process
    // and would carry over into later tests.
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) configuracaoAnterior = c;
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    pastaConfiguracao = (std::filesystem::temp_directory_path() / ("certificado_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(pastaConfiguracao);
    ::setenv("XDG_CONFIG_HOME", pastaConfiguracao.c_str(), 1);
    // Comes after the variable is set, so that the numbers go to the temporary folder and not to
    // the user's own settings. Three different values show which setting a document used.
    sif("SifCertificado", "1111");
    sif("SifBexmor", "2222");
    sif("SifMurvane", "3333");
    // The window's database works on the same SQLite handle as mem, so it sees the rows that exec
    // writes.
    db.attach(sqlite::attach(mem.handle()));
    mem.session().setUser("VENDAS", 42);
    // One day after the invoice's date, so a test can tell today from the issue date.
    rtl::setNow(rtl::DateTime::encode(2026, 12, 16, 8, 45));
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, ENDERECO, ESTABELECIMENTO_ORIGEM, "
         "SIF) VALUES (1, 'FRIGORIFICO BOM CORTE LTDA', 'CAMPO VERDE', 'MT', 'RODOVIA BR 070 KM 12', "
         "'FRIGORIFICO BOM CORTE', '4321')");
    exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE_CERTIFICADO, GRAUS_CERTIFICADO, VIAS_CERTIFICADO, "
         "INFORMAR_NUMERO_SIF, IMPRIME_DADOS_CERTIFICADO) VALUES (1, 'B', -18, 2, 1, 0)");
    // configura and guia only update this table, and an UPDATE without a row would change nothing;
    // this puts the row there.
    exec("INSERT INTO KALDO.CONFIG_KALDO (IMPRIME_NOTA_SAIDA) VALUES (NULL)");
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    // The key 10 and the number 555 differ, so a document that printed the wrong one would show
    // it.
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
         "SITUACAO, DATA_EMISSAO) VALUES (10, 555, 1, 1, 'I', :d)",
         binds({{"d", data::Value(rtl::DateTime::encode(2026, 12, 15))}}));
    exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF, ENDERECO, NUMERO) "
         "VALUES (1, 'SUPERMERCADO ALVORADA LTDA', 'CUIABA', 'MT', 'AV BRASIL', '100')");
}

Certificado::~Certificado()
{
    // The window goes first, while the database and settings it uses still exist.
    if (janela) janela->release();
    rtl::clearNow();
    // An empty saved value stands for a variable that was not set, so it is removed and not set to
    // empty.
    if (configuracaoAnterior.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", configuracaoAnterior.c_str(), 1);
    std::filesystem::remove_all(pastaConfiguracao);
}

void Certificado::sif(const std::string& nome, const std::string& valor)
{
    files::Settings().writeString("Software\\Varquel\\preferencias\\ImpressaoCertificado", nome, valor);
}

// Each entry becomes a product and an item of invoice 10, with n as the key of both. Numbering
// starts at 1 in each call, so a second call in one test would repeat the keys.
void Certificado::produtos(const std::vector<Produto>& lista, int comestivel)
{
    int n = 0;
    for (const Produto& p : lista) {
        ++n;
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_CERTIFICADO, "
             "ESPECIE_VOLUME, COMESTIVEL) VALUES (:s, :c, :d, :d, 'CX', :k)",
             binds({{"s", n}, {"c", p.codigo}, {"d", p.descricao}, {"k", comestivel}}));
        exec("INSERT INTO KALDO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA, "
             "CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, QUANTIDADE, PESO) VALUES (:s, 10, :c, :d, 'KG', :q, :p)",
             binds({{"s", n}, {"c", p.codigo}, {"d", p.descricao}, {"q", p.quantidade}, {"p", p.peso}}));
    }
}

// Changes the single configuration row; call it before mostra.
void Certificado::configura(const std::string& certificado, const std::string& calculo)
{
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_CERTIFICADO_INSPECAO = :c, CALCULO_FATURAMENTO = :f",
         binds({{"c", certificado}, {"f", calculo}}));
}

void Certificado::mostra()
{
    // Lets a test show the window again after changing data, without keeping the former one.
    if (janela) janela->release();
    janela = new TF_Rel_Nota_Avulsa_Certificado_Inspecao(ui::application());
    // The invoice and company fields are filled in between construction and show, so the window
    // opens with them in place.
    janela->NotaAvulsa = {10, 555, 1, "CAMPO VERDE - MT", "FRIGORIFICO BOM CORTE LTDA"};
    janela->NFe_CIDADE = "CAMPO VERDE - MT";
    janela->NFe_NOME_EMPRESA = "FRIGORIFICO BOM CORTE LTDA";
    janela->show();
}

void Certificado::visualiza(int tipo)
{
    janela->rgTipoDocumento->setItemIndex(tipo);
    janela->B_Visualiza->click();
}

// The rows and the guide's name are stored first, the window is shown, and only then are its
// fields typed in, as each mostra makes a new window. The pages are those of the last job.
const std::vector<print::Page>& Certificado::guia(const std::string& nome, int linhas, const std::string& obs,
                                                  int comestivel, const char* serie)
{
    produtos(cortes(linhas), comestivel);
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_GUIA_TRANSITO = '" + nome + "'");
    mostra();
    janela->edPlaca->setText("ABC1D23");
    // A null series leaves the edit as the window filled it.
    if (serie) janela->edSerie->setText(serie);
    janela->Memo1->setText(obs);
    visualiza(0);
    return janela->RDprint1.lastJob().pages;
}

// The twelve names repeat with a number from the 13th on: i = 12 gives code 013, CARNE BOVINA ACEM
// 2, quantity 22 and weight 2450.5. Names, weights and quantities thus differ from product to
// product.
std::vector<Produto> cortes(int n)
{
    static const char* nomes[] = {"ACEM", "ALCATRA", "CONTRAFILE", "COXAO DURO", "COXAO MOLE", "CUPIM",
                                  "FRALDINHA", "LAGARTO", "MAMINHA", "MUSCULO", "PATINHO", "PICANHA"};
    std::vector<Produto> v;
    for (int i = 0; i < n; ++i) {
        char codigo[16];
        std::snprintf(codigo, sizeof codigo, "%03d", i + 1);
        std::string nome = std::string("CARNE BOVINA ") + nomes[i % 12] + (i >= 12 ? " " + std::to_string(i / 12 + 1) : "");
        v.push_back({codigo, nome, double(10 + i), 1250.5 + i * 100});
    }
    return v;
}

std::string texto(char c, int n) { return std::string(std::size_t(n), c); }

std::string linha(const print::Page& p, int l)
{
    auto g = p.grid();
    // Lines count from 1; a number outside the page gives an empty string, not an error.
    return l >= 1 && std::size_t(l) <= g.size() ? g[std::size_t(l - 1)] : std::string();
}

std::string em(const print::Page& p, int l, int c, int n)
{
    std::string s = linha(p, l);
    // Columns also count from 1, in bytes. On a line of 10 bytes, column 10 gives the last one and
    // column 11 an empty string; a cut running past the end is shortened.
    return s.size() < std::size_t(c) ? std::string() : s.substr(std::size_t(c - 1), std::size_t(n));
}

// A line beyond the end of the page counts as blank too, because linha returns an empty string for
// it.
bool vazia(const print::Page& p, int l) { return rtl::trimRight(linha(p, l)).empty(); }

void Certificado::confereGolden(const std::string& nome)
{
    // Takes all the jobs of the printer, not just the last, so a test that previews twice compares
    // both. The local texto hides the function of that name.
    std::string texto = paginas(janela->RDprint1.jobs());
    suporte::confereGolden(texto, std::string(BRENVO_TEST_DIR) + "/golden/" + nome, nome);
}

} // namespace teste
