/*
 * Prints loose outgoing invoices on fixed-position matrix forms in three layouts and marks them as
 * issued once the print job has really gone out. The SQL builders cut or extend shared query texts
 * for the chosen layout, and a constant table gives that layout's line and column numbers. One run
 * object opens the header query, walks its rows and, for every invoice, prints header, items,
 * totals, taxes and classifications through a shared current-line counter, so the order of these
 * steps matters. Item printing can change forms midway, carrying a running total over. The marks
 * are collected while printing and written after the job is closed.
 */
#include "printing/loose/U_Impressao_Nota_Avulsa_Cralvin.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/routines/Consulta.h"
#include "framework/shell/EntryPoints.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/data/Query.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"
#include "printing/loose/NotaAvulsa.h"

namespace printing {

namespace {

namespace fr = printing::frame;
using print::FontSet;

// Travels inside the SQL texts as an SQL comment, so it changes no result. Only the Cralvin texts
// carry it.
const char* const kMarca = "/*PRG#6201*/";
const char* const kValor = "###,###,##0.00";

// Pads on the left up to the width: "12,50" at width 10 gets five blanks. A longer text comes back
// whole, never cut, so 1.234.567,89 (12 characters) at width 10 runs two columns further right
// instead of losing digits.
std::string AlinhaDireita(const std::string& texto, int largura)
{
    int falta = largura - rtl::length(texto);
    return falta > 0 ? std::string(std::size_t(falta), ' ') + texto : texto;
}

// Pieces and helpers over a query's fields.
std::string campo(const data::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }
double numero(const data::Query& q, const char* nome) { return q.fieldByName(nome).asFloat(); }
std::string dataDe(const data::Query& q, const char* nome) { return fr::data(q, nome); }
std::string valor(const data::Query& q, const char* nome) { return fr::fmt(kValor, numero(q, nome)); }

// Selects the SQL variant, the print positions and the item rules. The switches over it have no
// default branch, so a new value needs its own case in each of them.
enum class Desenho { Cralvin, Quimica, Dremvik };

// The queries of a run: owned by the caller's component, or by the run when there is none.
class Consultas {
public:
    explicit Consultas(ui::Component* owner) : owner_(owner) {}
    // Returns a new query on each call, also for a name used before. With an owner the query is
    // created in that component and can outlive the run; without one it lives as long as this
    // object.
    data::Query& nova(const char* nome)
    {
        if (owner_) return *owner_->create<data::Query>(nome, std::string("Data_Base"));
        proprias_.push_back(std::make_unique<data::Query>("Data_Base"));
        return *proprias_.back();
    }

private:
    ui::Component* owner_;
    // Held through pointers so that references handed out by nova stay valid when the vector
    // grows; Impressao keeps one of them in cab_ while later queries are added.
    std::vector<std::unique_ptr<data::Query>> proprias_;
};

// The trailing blank separates the mark from the next SQL word, as these texts are joined directly
// behind "SELECT ". comentario gives the same mark without it for the shared builders.
std::string marca(Desenho d) { return d == Desenho::Cralvin ? std::string(kMarca) + " " : std::string(); }

} // namespace

namespace {
// A piece of a shared SQL text replaced; the text must hold it.
std::string troca(const std::string& sql, const std::string& antigo, const std::string& novo)
{
    // Only the first occurrence is replaced, so the searched piece has to be long enough to hit
    // the intended column and not an earlier one.
    std::size_t i = sql.find(antigo);
    // Stops the run when the shared text has changed and the piece is gone. Otherwise the query
    // would quietly keep a column that was to be dropped, or lack one that a printing method
    // reads.
    if (i == std::string::npos) throw std::logic_error("SQL sem o trecho: " + antigo);
    return sql.substr(0, i) + novo + sql.substr(i + antigo.size());
}

std::string comentario(Desenho d) { return d == Desenho::Cralvin ? std::string(kMarca) : std::string(); }

} // namespace

// Derives the header query from the shared one by cutting pieces out. The pieces are matched
// literally, with their blanks and line breaks, so an edit to the shared text has to be repeated
// here.
std::string sqlCabecalhoSemEmpresaComum(const std::string& comentario, bool regimeRicms)
{
    std::string s = avulsa::sqlCabecalho(comentario);
    s = troca(s, "TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA_SAIDA, ", "");
    s = troca(s, "       EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EMPRESA.SIF,\n", "");
    s = troca(s, "       KALDO_FIS.BASE_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS_SUBSTITUICAO,\n", "");
    s = troca(s, "       KALDO_FIS.VALOR_ICMS_SUBSTITUICAO(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS_SUBSTITUICAO,\n", "");
    // This join has to go together with the EMPRESA columns above: a column left behind would name
    // a table that is not in the query. Without the inner join, an invoice also needs no company
    // row to be listed.
    s = troca(s, "  JOIN KALDO_FIS.EMPRESA EMPRESA ON EMPRESA.CODIGO_EMPRESA = NOTA_SAIDA.CODIGO_EMPRESA\n", "");
    // The added column sits behind one that is known to be in the text, which keeps the commas of
    // the select list right.
    if (regimeRicms) s = troca(s, "CLIENTE.CGC_MATRIZ,", "CLIENTE.CGC_MATRIZ, CLIENTE.REGIME_RICMS_DECRETO_49113,");
    return s;
}

// Uses the unit stored on the item instead of preferring the product's weight unit. The
// replacement leaves exactly the text that sqlItens looks for when it adds the row's kind.
std::string sqlItensUnidadePropria(const std::string& comentario)
{
    return troca(avulsa::sqlItens(comentario), "NVL(P.CODIGO_UNIDADE_PESO, I.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,",
                 "I.CODIGO_UNIDADE_MEDIDA,");
}

// Header query without the company's columns: one row per loose invoice under key 0.
std::string sqlCabecalhoSemEmpresa(const std::string& comentario, bool regimeRicms)
{
    // Rural property: address, city, postal code and state come from the property.
    const std::string rural = "CASE WHEN NOTA_SAIDA.ID_PROPRIEDADE_RURAL IS NULL THEN ";
    // Both fragments leave their CASE open, so each use must close it with END. Where they are
    // nested, as in CEP_CLIENTE, the first END closes this one, and the ELSE behind it belongs to
    // the rural property test.
    const std::string ex = "CASE WHEN ENTIDADE.UF = 'EX' THEN NULL ELSE ";
    // Carrier and rural property are left joined, so an invoice without them still gets its row;
    // client, entity and category are inner joins and must exist. The cross join gives one row per
    // invoice only while CONFIG_KALDO holds a single row. For the IPI total, a null or zero
    // function result falls back to the value stored on the invoice.
    std::string s =
        "SELECT " + comentario +
        "NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SEQUENCIAL_PEDIDO,"
        " NOTA_SAIDA.ESPECIE, NOTA_SAIDA.SERIE, NOTA_SAIDA.DATA_SAIDA, NOTA_SAIDA.DATA_EMISSAO,"
        " NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.VALOR_TOTAL, NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS,"
        " NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES_ADICIONAIS, NOTA_SAIDA.QUANTIDADE_VOLUMES,"
        " NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.MARCA, NOTA_SAIDA.SITUACAO,"
        " CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END TIPO_FRETE,"
        " NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, NOTA_SAIDA.CODIGO_EMPRESA,"
        " ENTIDADE.CODIGO_ENTIDADE || ' - ' || ENTIDADE.NOME NOME_CLIENTE, CLIENTE.CODIGO_CLIENTE,"
        " CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.NOME_FANTAZIA,"
        " " + rural + "ENTIDADE.ENDERECO || ' ' || ENTIDADE.NUMERO"
        "   ELSE PROPRIEDADE_RURAL.ENDERECO || ' ' || PROPRIEDADE_RURAL.NUMERO END ENDERECO_CLIENTE,"
        " " + rural + "ENTIDADE.BAIRRO ELSE NULL END BAIRRO_CLIENTE,"
        " CASE WHEN CONFIG_KALDO.CALCULO_FATURAMENTO = 'METODO_C' THEN"
        "   " + ex + "REPLACE(REPLACE(REPLACE(ENTIDADE.CPF_CNPJ, '.', ''), '-', ''), '/', '') END"
        "   ELSE CASE WHEN CLIENTE.UF = 'EX' THEN NULL ELSE CLIENTE.CGC END END CGC_CLIENTE,"
        " " + rural + ex + "ENTIDADE.RG_INSCRICAO END"
        "   ELSE PROPRIEDADE_RURAL.INSCRICAO_PRODUTOR END INSCRICAO_ESTADUAL_CLIENTE,"
        " " + ex + "ENTIDADE.FONE END FONE_CLIENTE,"
        " " + rural + "ENTIDADE.CIDADE ELSE CIDADE.DESCRICAO END CIDADE_CLIENTE,"
        " " + rural + ex + "ENTIDADE.CEP END ELSE PROPRIEDADE_RURAL.CEP END CEP_CLIENTE,"
        " CLIENTE.TIPO_PESSOA,"
        " " + rural + ex + "ENTIDADE.UF END ELSE CIDADE.UF END UF_CLIENTE,"
        " CLIENTE.CGC_MATRIZ," +
        (regimeRicms ? " CLIENTE.REGIME_RICMS_DECRETO_49113," : "") +
        " TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA,"
        " CASE WHEN NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA IS NULL THEN 'O PROPRIO'"
        "   ELSE TRANSPORTADORA.RAZAO_SOCIAL END RAZAO_SOCIAL_TRANSPORTADORA,"
        " TRANSPORTADORA.ENDERECO || ' ' || TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,"
        " TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA, TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,"
        " TRANSPORTADORA.CEP CEP_TRANSPORTADORA, TRANSPORTADORA.UF UF_TRANSPORTADORA,"
        " TRANSPORTADORA.CGC CGC_TRANSPORTADORA, TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,"
        " NOTA_SAIDA.PLACA_VEICULO, NOTA_SAIDA.OBSERVACOES_CORPO OBSERVACAO_NOTA,"
        " CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA,"
        " KALDO_VEN.CODIGO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) CODIGO_NATUREZA_OPERACAO,"
        " KALDO_VEN.DESCRICAO_NATUREZA(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) DESCRICAO_NATUREZA_OPERACAO,"
        " KALDO_FIS.ALIQUOTA_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) ALIQUOTA_ICMS,"
        " KALDO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) BASE_ICMS,"
        " KALDO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) IMPOSTO_ICMS,"
        " CASE WHEN NVL(KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA), 0) = 0 THEN NOTA_SAIDA.VALOR_IPI"
        "   ELSE KALDO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) END VALOR_TOTAL_IPI"
        " FROM KALDO_MAT.NOTA_SAIDA NOTA_SAIDA"
        " JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE"
        " JOIN KALDO_VEN.ENTIDADE ENTIDADE ON ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE"
        " LEFT JOIN KALDO_VEN.TRANSPORTADORA TRANSPORTADORA"
        "   ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA"
        " JOIN KALDO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO"
        "   ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO"
        " LEFT JOIN KALDO_PEC.PROPRIEDADE_RURAL PROPRIEDADE_RURAL"
        "   ON PROPRIEDADE_RURAL.ID_PROPRIEDADE_RURAL = NOTA_SAIDA.ID_PROPRIEDADE_RURAL"
        " LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = PROPRIEDADE_RURAL.CEP"
        " LEFT JOIN KALDO_FIN.CIDADE CIDADE ON CIDADE.ID_CIDADE = CEP.CODIGO_CIDADE"
        " CROSS JOIN KALDO.CONFIG_KALDO CONFIG_KALDO"
        " WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"
        "   AND NOTA_SAIDA.ORIGEM = 'M'";
    return s;
}

namespace {

// Only Quimica asks for the client's tax regime column.
std::string sqlCabecalho(Desenho d) { return sqlCabecalhoSemEmpresaComum(comentario(d), d == Desenho::Quimica); }

// The common item query with the item's own unit; Cralvin also reads the row's kind.
std::string sqlItens(Desenho d)
{
    std::string s = sqlItensUnidadePropria(comentario(d));
    // Relies on the unit column already being reduced by sqlItensUnidadePropria. TIPO is read in
    // linhaItem for this form alone, so the other two queries do without it.
    if (d == Desenho::Cralvin) s = troca(s, "I.CODIGO_UNIDADE_MEDIDA,", "I.CODIGO_UNIDADE_MEDIDA, I.TIPO,");
    if (d != Desenho::Cralvin) s = troca(s, " I.IPI_VALOR,", "");
    // The two aliases are the field names valoresItem reads on the Quimica form. Cralvin reads
    // I.IPI_VALOR under its own name, and Dremvik prints no IPI.
    if (d == Desenho::Quimica)
        s = troca(s, "P.CLASSIFICACAO_FISCAL Classificacao_Fiscal\n",
                  "P.CLASSIFICACAO_FISCAL Classificacao_Fiscal, I.IPI ALIQUOTA_IPI, I.IPI_VALOR VALOR_IPI\n");
    return s;
}

// Observations of the ICMS groups that apply to the invoice's items.
std::string sqlObservacoes(Desenho d)
{
    // The parenthesis opened before DISTINCT is closed only on return, so conditions added in
    // between still belong to the inner WHERE. DISTINCT gives a text shared by several items once.
    // Oracle treats an empty string as null, so the RTRIM test also drops observations made of
    // blanks.
    std::string s =
        "SELECT " + marca(d) +
        "OBSERVACAO FROM (SELECT DISTINCT ITEM_GRUPO_ICMS.OBSERVACAO"
        " FROM KALDO_MAT.ITEM_NOTA_SERVICO NS"
        " JOIN KALDO_MAT.NOTA_SAIDA NOTA_SAIDA ON NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA"
        " JOIN KALDO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE"
        " JOIN KALDO_MAT.ESTADO ESTADO ON ESTADO.UF = CLIENTE.UF"
        " JOIN KALDO_VEN.PRODUTO PRODUTO ON PRODUTO.CODIGO_PRODUTO = NS.CODIGO_PRODUTO"
        " JOIN KALDO_VEN.GRUPO_ICMS GRUPO_ICMS ON GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS"
        " JOIN KALDO_VEN.ITEM_GRUPO_ICMS ITEM_GRUPO_ICMS"
        "   ON ITEM_GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS"
        "  AND ITEM_GRUPO_ICMS.SEQUENCIAL_CATEGORIA_PEDIDO = NOTA_SAIDA.SEQUENCIAL_CATEGORIA_PEDIDO"
        "  AND ITEM_GRUPO_ICMS.CODIGO_SITUACAO_TRIBUTARIA = NS.CODIGO_SITUACAO_TRIBUTARIA"
        "  AND ITEM_GRUPO_ICMS.DESTINO = ESTADO.CODIGO_REGIAO_UF"
        " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota"
        "   AND RTRIM(ITEM_GRUPO_ICMS.OBSERVACAO) IS NOT NULL";
    // A group flagged 0 applies to any client, one flagged 1 only to clients flagged 1. A group
    // whose flag is null meets neither branch and is left out.
    if (d == Desenho::Quimica)
        s += " AND (((ITEM_GRUPO_ICMS.REGIME_RICMS_DECRETO_49113 = 1) AND (CLIENTE.REGIME_RICMS_DECRETO_49113 = 1))"
             " OR (ITEM_GRUPO_ICMS.REGIME_RICMS_DECRETO_49113 = 0))";
    return s + ")";
}

std::string sqlTributacao(Desenho d)
{
    // The observation is cut to 20 characters because tributacao prints it in a field 22 wide,
    // between the calculation base and the tax amount.
    return "SELECT " + marca(d) +
           "DISTINCT CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO,"
           " SUBSTR(OBSERVACOES, 1, 20) OBSERVACAO"
           " FROM KALDO_FIS.TRIBUTACAO_SAIDA"
           " WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"
           "   AND CODIGO_TIPO_IMPOSTO = 1 AND CODIGO_TIPO_TRIBUTACAO = 1";
}

std::string sqlNcm(Desenho d)
{
    // Items sharing a classification collapse into one row. The left joins keep a row with null
    // codes for a product that has no classification.
    return "SELECT " + marca(d) +
           "DISTINCT CF.CODIGO_CLASSIFICACAO Codigo_Classificacao, CF.CODIGO_NCM Classificacao_Fiscal"
           " FROM KALDO_MAT.ITEM_NOTA_SERVICO NS"
           " LEFT JOIN KALDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = NS.CODIGO_PRODUTO"
           " LEFT JOIN KALDO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL"
           " WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQ_NOTA";
}

// Printed state, the titles renumbered after the invoice number (a title without "-"
// takes the number alone) and the company's sequence; commits. Without a number the
// titles and the sequence are left alone. The sequence only moves forward: an older invoice
// printed again leaves it where it is.
const std::string kMarcacao =
    std::string("BEGIN") +
    " UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida;"
    " IF :nota IS NOT NULL THEN"
    "  UPDATE KALDO_FIN.TITULO_RECEBER"
    "     SET NUMERO_TITULO = TO_CHAR(:nota) ||"
    "         CASE WHEN INSTR(NUMERO_TITULO, '-') > 0 THEN SUBSTR(NUMERO_TITULO, INSTR(NUMERO_TITULO, '-')) END"
    "   WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER"
    "          FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida);"
    "  " + AVANCA_CONTADOR +
    " END IF;"
    " COMMIT;"
    "END;";

// Largest company among the invoices under key 0 (null when there is none).
data::Value maiorEmpresa()
{
    return U_KALDO::detail::valor({"SELECT MAX(CODIGO_EMPRESA) CODIGO_EMPRESA FROM KALDO_MAT.NOTA_SAIDA",
                                   " WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)"});
}

// What differs between the three forms.
struct Formulario {
    Desenho desenho;
    // Item lines that fit on one form, description continuation lines included. It decides both
    // when a form is full and how many forms are planned.
    int capacidade;
    int inicioItens;       // first item line
    int reinicio;          // line counter on a continuation form before its brought-forward line
    // Whether the printer set-up is shown after the job is opened; a refusal there ends the run.
    bool setup;
    // The tax title goes on the first line, with the rows below it. Additional observations start
    // on linhaAposTributacao if there were tax rows, and otherwise on linhaTributacao itself.
    int linhaTributacao, colunaTituloTributacao, linhaAposTributacao;
    int colunaAdicionais;
    // First of two lines with up to four classifications each.
    int linhaNcm;
    int colunasNcm[4];
};

// One print run over all selected invoices. It borrows the form table and the printer, which must
// outlive it. cab_ stands on the invoice being printed, and the per-invoice fields are reset by
// imprimeNota, so the other printing methods count on being called from there.
class Impressao {
public:
    Impressao(const Formulario& f, ui::Component* owner, print::MatrixPrinter& p)
        : f_(f), owner_(owner), p_(p), consultas_(owner) {}

    void executa();

private:
    void imprimeNota();
    void cabecalho();
    void linhaItem(const data::Query& itens);
    void valoresItem(const data::Query& itens);
    void AvancaLinha();
    void asteriscos();
    void rodape();
    void totais();
    void observacoesIcms();
    void tributacao();
    void adicionais();
    void vencimentos();
    void ncm();

    void imp(int l, int c, const std::string& t) { p_.Imp(l, c, t); }
    void impF(int l, int c, const std::string& t, FontSet fs) { p_.ImpF(l, c, t, fs); }
    int sobe(int linha) const;   // line of the Cralvin form moved to this form

    const Formulario& f_;
    ui::Component* owner_;
    print::MatrixPrinter& p_;
    Consultas consultas_;
    // Null until executa sets it. The printing methods read its current row without a check, so
    // the cursor must not move before an invoice is finished.
    data::Query* cab_ = nullptr;

    // Run state of one invoice.
    double nota_ = 0;
    // Formatted once per invoice, because cabecalho prints it again on each continuation form.
    std::string documento_;
    // Current printer line. Item printing leaves it on the next free line, which observacoesIcms
    // uses on the Quimica form.
    int linha_ = 0;
    // Item lines used on the current form; goes back to zero at a form change.
    int linhasPagina_ = 0;
    // Starts as the number of items and grows by one for each extra description line. It is never
    // lowered at a form change, so it tells whether the whole invoice exceeds one form. As a
    // double it also keeps the fraction when divided by the capacity.
    double linhasItens_ = 0;
    // Planned number of forms, lowered by one at each form change. At zero AvancaLinha starts no
    // further form.
    double orcamento_ = 0;
    // Sum of the item totals printed so far on all forms of the invoice, not just the current one.
    double transporte_ = 0;
    // "S" from the moment the carry-over line is printed until the matching brought-forward line
    // is, then "N" again.
    std::string transporta_ = "N";
    // Becomes 1 with the first brought-forward line. That line takes up an item line, so from then
    // on a form counts as full one line earlier.
    int marcaTransporte_ = 0;
};

bool estrangeiro(const data::Query& q) { return campo(q, "TIPO_PESSOA") == "E"; }

// The lower blocks of the Dremvik form lie three lines further down: 39 becomes 42 and 48 becomes
// 51. The other forms use the numbers as they are.
int Impressao::sobe(int linha) const { return f_.desenho == Desenho::Dremvik ? linha + 3 : linha; }

// Runs for the first form and again for each continuation form. It prints at absolute positions
// and leaves linha_ alone, so the caller has to set the item line afterwards.
void Impressao::cabecalho()
{
    const data::Query& q = *cab_;
    const bool ex = estrangeiro(q);
    std::string numeroTexto = fr::fmt("000000", nota_);
    std::string natureza = fr::naturezaFormatada(campo(q, "CODIGO_NATUREZA_OPERACAO"));
    // For a foreign client, fixed texts take the place of tax number and state registration,
    // whatever the query returned.
    std::string documento = ex ? "00.000.000/0000-00" : documento_;
    std::string inscricao = ex ? "ISENTO" : campo(q, "INSCRICAO_ESTADUAL_CLIENTE");
    // Forty characters end before the operation code on the same line: from column 2 they reach
    // column 41 with the code at 49, and on Quimica 44 with the code at 50.
    std::string descNatureza = rtl::copy(campo(q, "DESCRICAO_NATUREZA_OPERACAO"), 1, 40);
    switch (f_.desenho) {
    case Desenho::Cralvin:
        impF(4, 106, "XX", {print::comp12});
        impF(4, 144, numeroTexto, {print::comp12});
        imp(9, 2, descNatureza);
        imp(9, 49, natureza);
        imp(12, 2, campo(q, "NOME_CLIENTE"));
        imp(12, 104, documento);
        imp(12, 148, dataDe(q, "DATA_EMISSAO"));
        imp(14, 4, campo(q, "ENDERECO_CLIENTE"));
        imp(14, 90, campo(q, "BAIRRO_CLIENTE"));
        imp(14, 124, campo(q, "CEP_CLIENTE"));
        imp(14, 148, dataDe(q, "DATA_SAIDA"));
        imp(16, 4, campo(q, "CIDADE_CLIENTE"));
        imp(16, 66, campo(q, "FONE_CLIENTE"));
        imp(16, 95, campo(q, "UF_CLIENTE"));
        imp(16, 106, inscricao);
        break;
    case Desenho::Quimica:
        impF(4, 108, "XX", {print::comp12});
        impF(4, 144, numeroTexto, {print::comp12});
        imp(9, 5, descNatureza);
        imp(9, 50, natureza);
        imp(12, 5, campo(q, "NOME_CLIENTE"));
        imp(12, 105, documento);
        imp(12, 148, dataDe(q, "DATA_EMISSAO"));
        imp(14, 5, campo(q, "ENDERECO_CLIENTE"));
        imp(14, 90, campo(q, "BAIRRO_CLIENTE"));
        imp(14, 124, campo(q, "CEP_CLIENTE"));
        imp(14, 148, dataDe(q, "DATA_SAIDA"));
        imp(16, 5, campo(q, "CIDADE_CLIENTE"));
        imp(16, 66, campo(q, "FONE_CLIENTE"));
        imp(16, 96, campo(q, "UF_CLIENTE"));
        imp(16, 106, inscricao);
        break;
    case Desenho::Dremvik:
        impF(4, 144, numeroTexto, {print::comp12});
        impF(8, 102, "XX", {print::comp12});
        imp(14, 2, descNatureza);
        imp(14, 49, natureza);
        imp(17, 2, campo(q, "NOME_CLIENTE"));
        imp(17, 104, documento);
        imp(17, 148, dataDe(q, "DATA_EMISSAO"));
        imp(19, 4, campo(q, "ENDERECO_CLIENTE"));
        imp(19, 79, campo(q, "BAIRRO_CLIENTE"));
        imp(19, 124, campo(q, "CEP_CLIENTE"));
        imp(19, 148, dataDe(q, "DATA_SAIDA"));
        imp(21, 4, campo(q, "CIDADE_CLIENTE"));
        imp(21, 66, campo(q, "FONE_CLIENTE"));
        imp(21, 95, campo(q, "UF_CLIENTE"));
        imp(21, 106, inscricao);
        break;
    }
}

// Prints the value columns on the current line without moving it, so linhaItem can still put code
// and description beside them. The fields read here have to match the columns sqlItens selects for
// the same form.
void Impressao::valoresItem(const data::Query& i)
{
    const int l = linha_;
    switch (f_.desenho) {
    case Desenho::Cralvin:
        imp(l, 58, AlinhaDireita(fr::fmt("#####.00", numero(i, "PESO")), 6));
        imp(l, 70, rtl::copy(campo(i, "CODIGO_CLASSIFICACAO"), 1, 4));
        imp(l, 75, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(l, 81, rtl::copy(campo(i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
        imp(l, 87, AlinhaDireita(fr::fmt("00#.###", numero(i, "QUANTIDADE")), 7));
        imp(l, 100, AlinhaDireita(fr::fmt("###,###,##0.0000", numero(i, "VALOR_UNITARIO")), 10));
        imp(l, 120, AlinhaDireita(fr::fmt(kValor, numero(i, "VALOR_TOTAL")), 10));
        imp(l, 136, fr::fmt("#0.0", numero(i, "ICMS")));
        imp(l, 142, fr::fmt("#0.0", numero(i, "IPI")));
        imp(l, 150, AlinhaDireita(fr::fmt(kValor, numero(i, "IPI_VALOR")), 8));
        break;
    case Desenho::Quimica:
        // Four characters from column 63 end at 66, and the tax situation follows directly at 67;
        // a longer cut would be overprinted.
        imp(l, 63, rtl::copy(campo(i, "CODIGO_CLASSIFICACAO"), 1, 4));
        imp(l, 67, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(l, 75, rtl::copy(campo(i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
        imp(l, 82, AlinhaDireita(fr::fmt("00#.###", numero(i, "QUANTIDADE")), 7));
        imp(l, 97, AlinhaDireita(fr::fmt("###,###,##0.0000", numero(i, "VALOR_UNITARIO")), 10));
        imp(l, 112, AlinhaDireita(fr::fmt(kValor, numero(i, "VALOR_TOTAL")), 10));
        imp(l, 135, fr::fmt("#0", numero(i, "ICMS")));
        imp(l, 142, fr::fmt("#0", numero(i, "ALIQUOTA_IPI")));
        imp(l, 150, fr::fmt(kValor, numero(i, "VALOR_IPI")));
        break;
    case Desenho::Dremvik:
        imp(l, 72, AlinhaDireita(fr::fmt("#####.00", numero(i, "PESO")), 6));
        imp(l, 83, rtl::copy(campo(i, "CODIGO_CLASSIFICACAO"), 1, 4));
        imp(l, 88, campo(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(l, 94, rtl::copy(campo(i, "CODIGO_UNIDADE_MEDIDA"), 1, 3));
        imp(l, 99, AlinhaDireita(fr::fmt("00#.###", numero(i, "QUANTIDADE")), 7));
        imp(l, 119, AlinhaDireita(fr::fmt("###,###,##0.0000", numero(i, "VALOR_UNITARIO")), 10));
        imp(l, 145, AlinhaDireita(fr::fmt(kValor, numero(i, "VALOR_TOTAL")), 10));
        imp(l, 156, fr::fmt("#0.0", numero(i, "ICMS")));
        break;
    }
}

// Prints one item and leaves linha_ on the next free line. Long descriptions continue on extra
// lines, which count against the form's capacity like items do and may themselves cause a form
// change.
void Impressao::linhaItem(const data::Query& i)
{
    const bool quimica = f_.desenho == Desenho::Quimica;
    const int colCodigo = quimica ? 6 : 2;
    const int colDescricao = quimica ? 22 : 12;
    // The item's first line counts only for the form here; in linhasItens_ it is already included
    // through the record count.
    ++linhasPagina_;
    imp(linha_, colCodigo, AlinhaDireita(campo(i, "CODIGO_PRODUTO"), 7));
    // Brought to a single line before measuring, so that the cuts below count printable characters
    // and no line break reaches the printer in the middle of a piece.
    std::string descricao = U_KALDO::TextoEmLinhaUnica(Rotinas::RemoveCaracteresEspeciais(campo(i, "DESCRICAO")));
    const int tamanho = rtl::length(descricao);
    // On Cralvin, a row without quantity, of a kind other than "P", or with more than 200
    // characters is printed as plain text. 200 is what five pieces of 40 can hold beside the value
    // columns. The other two forms always print values and cut the description at 200.
    bool comValor = true;
    if (f_.desenho == Desenho::Cralvin)
        comValor = numero(i, "QUANTIDADE") != 0 && campo(i, "TIPO") == "P" && tamanho <= 200;
    int largura = 40;
    int pedacos = 5;
    if (comValor) {
        valoresItem(i);
        // Only rows printed with values enter the carried total, so it agrees with the amounts
        // visible on the forms.
        transporte_ += numero(i, "VALOR_TOTAL");
    } else {
        // With no value columns to leave free, the text may spread to 140 characters a line over
        // ten lines, at most 1400 characters.
        largura = 140;
        pedacos = 10;
    }
    imp(linha_, colDescricao, rtl::copy(descricao, 1, largura));
    // A description of 95 characters at width 40 takes three lines: 1 to 40, 41 to 80 and 81 to
    // 95. The loop ends at k = 3, as 95 is not above 120.
    for (int k = 1; k < pedacos && tamanho > k * largura; ++k) {
        ++linhasPagina_;
        linhasItens_ += 1;
        // The line is advanced before the piece is printed, because this call may close the form;
        // the piece then lands on the new one. The counters above must already include the piece
        // when it decides.
        AvancaLinha();
        imp(linha_, colDescricao, rtl::copy(descricao, k * largura + 1, largura));
    }
    AvancaLinha();
}

void Impressao::AvancaLinha()
{
    // A full form alone is not enough: an invoice of exactly 12 lines on a 12-line form fills it
    // without carrying anything over. The second test asks for more lines in total than one form
    // holds.
    const bool cheio = linhasPagina_ >= f_.capacidade - marcaTransporte_ && linhasItens_ > f_.capacidade;
    if (cheio) {
        transporta_ = "S";
        ++linha_;
        imp(linha_, 28, "A TRANSPORTAR....    " + fr::fmt("##,###,##0.00", transporte_));
        if (orcamento_ != 0) {
            // Asterisks and footer belong to the form being left, so they must come before
            // Novapagina. The real totals are printed by totais on the last form.
            asteriscos();
            rodape();
            p_.Novapagina();
            cabecalho();
            // The increment below adds one more line. Quimica restarts at 19, which puts the
            // brought-forward amount on 20, its first item line; the other forms put it one line
            // below theirs.
            linha_ = f_.reinicio;
            orcamento_ -= 1;
            linhasPagina_ = 0;
        }
    }
    ++linha_;
    // Reached on every advance, but acts only after a carry-over line and with a total above zero.
    // The extra increment keeps the next item from overprinting the amount.
    if (transporta_ == "S" && transporte_ > 0) {
        imp(linha_, 10, "DE TRANSPORTE .....  " + fr::fmt("###,###,##0.00", transporte_));
        marcaTransporte_ = 1;
        transporta_ = "N";
        ++linha_;
    }
}

// Fills the total and carrier fields of a form that is continued. Lines and columns repeat those
// in totais, so a field moved there must be moved here too.
void Impressao::asteriscos()
{
    const bool quimica = f_.desenho == Desenho::Quimica;
    for (int l : {39, 41})
        for (int c : {12, 44, 80, 110, 138}) imp(sobe(l), c, "******");
    const int d = quimica ? 2 : 0;   // the Quimica carrier block sits two columns further right
    imp(sobe(44), 2 + d, std::string(16, '*'));
    imp(sobe(44), 98 + d, "**");
    imp(sobe(44), 102 + d, std::string(8, '*'));
    imp(sobe(44), 128, std::string(8, '*'));
    imp(sobe(46), 2 + d, std::string(16, '*'));
    imp(sobe(46), 82 + d, std::string(16, '*'));
    imp(sobe(46), 120 + d, "***");
    imp(sobe(46), 128, std::string(9, '*'));
    imp(sobe(48), 12, "***");
    imp(sobe(48), 20 + d, "*****");
    imp(sobe(48), 116 + d, std::string(7, '*'));
    imp(sobe(48), 142 + d, std::string(7, '*'));
}

// Repeats the invoice number at the foot of each form, continuation forms included, so that the
// sheets of one invoice can be matched.
void Impressao::rodape()
{
    std::string numeroTexto = fr::fmt("000000", nota_);
    switch (f_.desenho) {
    case Desenho::Cralvin: impF(62, 142, numeroTexto, {print::expandido}); break;
    case Desenho::Quimica: impF(62, 142, numeroTexto, {print::expandido}); break;
    case Desenho::Dremvik: impF(63, 144, numeroTexto, {print::expandido}); break;
    }
}

void Impressao::totais()
{
    const data::Query& q = *cab_;
    const bool quimica = f_.desenho == Desenho::Quimica;
    const int d = quimica ? 2 : 0;
    // Two lines of 150 characters are printed: 1 to 150 and 151 to 300. The rest of the text is
    // dropped.
    std::string corpo = U_KALDO::TextoEmLinhaUnica(campo(q, "OBSERVACOES_CORPO"));
    const int colCorpo = quimica ? 4 : 2;
    imp(sobe(35), colCorpo, rtl::copy(corpo, 1, 150));
    imp(sobe(36), colCorpo, rtl::copy(corpo, 151, 150));

    imp(sobe(39), 12, valor(q, "BASE_ICMS"));
    imp(sobe(39), 44, valor(q, "IMPOSTO_ICMS"));
    // This one and the next are constants, not fields: the header query has its ICMS substitution
    // columns removed, so there is nothing to read for them.
    imp(sobe(39), 80, "0,00");
    imp(sobe(39), 110, "0,00");
    imp(sobe(39), 138, valor(q, "TOTAL_PRODUTOS"));
    imp(sobe(41), 12, valor(q, "FRETE"));
    imp(sobe(41), 44, "0,00");
    imp(sobe(41), 80, valor(q, "DESPESAS_ACESSORIAS"));
    imp(sobe(41), 110, valor(q, "VALOR_TOTAL_IPI"));
    imp(sobe(41), 138, valor(q, "VALOR_TOTAL"));

    imp(sobe(44), 2 + d, campo(q, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(sobe(44), 98 + d, campo(q, "TIPO_FRETE"));
    impF(sobe(44), 102 + d, campo(q, "PLACA_VEICULO"), {print::comp12});
    imp(sobe(44), 128, campo(q, "CGC_TRANSPORTADORA"));
    imp(sobe(46), 2 + d, campo(q, "ENDERECO_TRANSPORTADORA"));
    imp(sobe(46), 82 + d, campo(q, "CIDADE_TRANSPORTADORA"));
    imp(sobe(46), 120 + d, campo(q, "UF_TRANSPORTADORA"));
    imp(sobe(46), 128, campo(q, "INSCRICAO_ESTADUAL_TRANSP"));
    imp(sobe(48), 12, campo(q, "QUANTIDADE_VOLUMES"));
    imp(sobe(48), 20 + d, campo(q, "ESPECIE_VOLUMES"));
    imp(sobe(48), 116 + d, fr::fmt("###.000", numero(q, "PESO_BRUTO")));
    imp(sobe(48), 142 + d, fr::fmt("###.000", numero(q, "PESO_LIQUIDO")));
}

void Impressao::observacoesIcms()
{
    switch (f_.desenho) {
    // Cralvin's twelve item lines run from 20 to 31, so 32 is the first line below them.
    case Desenho::Cralvin: linha_ = 32; break;
    case Desenho::Dremvik: linha_ = 35; break;
    case Desenho::Quimica: linha_ = linha_ < 23 ? linha_ + 1 : 35; break;
    }
    data::Query& o = consultas_.nova("Q_Observacao");
    o.sql.setText(sqlObservacoes(f_.desenho));
    o.paramByName("sequencial_nota").setValue(cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    o.open();
    for (o.first(); !o.eof(); o.next()) {
        std::string t = U_KALDO::TextoEmLinhaUnica(campo(o, "OBSERVACAO"));
        // Start and length pairs that join without a gap: 1 to 139, 140 to 298 and 299 to 450.
        // Anything beyond 450 is not printed. An empty piece is skipped without using up a line.
        for (auto [inicio, n] : {std::pair{1, 139}, std::pair{140, 159}, std::pair{299, 152}}) {
            std::string pedaco = rtl::copy(t, inicio, n);
            if (pedaco.empty()) continue;
            imp(linha_, 6, pedaco);
            ++linha_;
        }
    }
}

// Prints the tax table and decides where adicionais starts, so it must run immediately before it.
void Impressao::tributacao()
{
    linha_ = f_.linhaTributacao;
    data::Query& t = consultas_.nova("Q_Tributacao");
    t.sql.setText(sqlTributacao(f_.desenho));
    t.paramByName("SEQUENCIAL_NOTA_SAIDA").setValue(cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    t.open();
    // Without rows there is no title either, and linha_ stays on the tax line, which gives the
    // whole block to the additional observations.
    if (t.isEmpty()) return;
    imp(linha_, f_.colunaTituloTributacao,
        "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota");
    for (t.first(); !t.eof(); t.next()) {
        ++linha_;
        // The paddings keep the columns apart: 7 from column 2 end at 8, 12 from 11 end at 22, 22
        // from 24 end at 45, and 12 from 49 end at 60, with the rate at 66.
        imp(linha_, 2, Rotinas::PadLeftSpaces(campo(t, "CODIGO_NATUREZA_OPERACAO"), 7));
        imp(linha_, 11, Rotinas::PadLeftSpaces(fr::fmt("#,###,##0.00", numero(t, "BASE_CALCULO")), 12));
        imp(linha_, 24, Rotinas::PadRightSpaces(campo(t, "OBSERVACAO"), 22));
        imp(linha_, 49, Rotinas::PadLeftSpaces(fr::fmt("#,###,##0.00", numero(t, "IMPOSTO_DEBITADO")), 12));
        imp(linha_, 66, fr::fmt("##0.00", numero(t, "ALIQUOTA")));
    }
    // A fixed line, whatever the number of rows. Between title and this line, Cralvin and Quimica
    // have two lines for rows and Dremvik has five.
    linha_ = f_.linhaAposTributacao;
}

void Impressao::adicionais()
{
    if (cab_->fieldByName("OBSERVACOES_ADICIONAIS").isNull()) return;
    std::string t = U_KALDO::TextoEmLinhaUnica(campo(*cab_, "OBSERVACOES_ADICIONAIS"));
    const int c = f_.colunaAdicionais;
    const int tamanho = rtl::length(t);
    if (tamanho <= 70) {
        imp(linha_, c, t);
        return;
    }
    imp(linha_, c, rtl::copy(t, 1, 70));
    for (int k = 1; k < 7 && tamanho > k * 70; ++k) {
        // From the fifth piece on only while the box has room.
        if (k >= 4 && linha_ >= 57) break;
        ++linha_;
        imp(linha_, c, rtl::copy(t, k * 70 + 1, 70));
    }
}

void Impressao::vencimentos()
{
    // The invoice's titles; each distinct due date with the highest row number (counted as
    // the rows come) a title of that date got.
    auto q = U_KALDO::detail::abre(
        {"SELECT TR.DATA_VENCIMENTO",
         "  FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR",
         "  LEFT JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RTR.SEQUENCIAL_NOTA_SAIDA",
         "  LEFT JOIN KALDO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = RTR.SEQUENCIAL_TITULO_RECEBER",
         " WHERE NS.CODIGO_EMPRESA = :codigo_empresa AND NS.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida"},
        {{"codigo_empresa", cab_->fieldValue("CODIGO_EMPRESA")},
         {"sequencial_nota_saida", cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
    // One distinct due date. nula is kept apart from dia because a null date is stored with day 0
    // and must not be taken for a real date.
    struct Vencimento {
        bool nula;
        double dia;
        std::string texto;
        int num;
    };
    std::vector<Vencimento> datas;
    int linha = 0;
    for (q->first(); !q->eof(); q->next()) {
        ++linha;
        const data::Field& f = q->fieldByName("DATA_VENCIMENTO");
        const bool nula = f.isNull();
        const double dia = nula ? 0 : f.asFloat();
        // Null dates all fall into a single entry; other dates are the same only if the full
        // value, time part included, is equal.
        auto v = std::find_if(datas.begin(), datas.end(),
                              [&](const Vencimento& d) { return d.nula == nula && (nula || d.dia == dia); });
        if (v == datas.end()) datas.push_back({nula, dia, dataDe(*q, "DATA_VENCIMENTO"), linha});
        else v->num = linha;
    }
    // Earliest date first, with the null entry at the end.
    std::stable_sort(datas.begin(), datas.end(), [](const Vencimento& a, const Vencimento& b) {
        return a.nula != b.nula ? !a.nula : a.dia < b.dia;
    });
    std::string texto = "Data Vencimento: ";
    if (datas.empty() || datas.front().num <= 1) {
        if (!datas.empty()) texto += datas.front().texto;
    } else {
        for (const Vencimento& d : datas) texto += " / " + d.texto;
    }
    // The limit of 60 includes the 17 characters of the label, leaving 43 for dates; a longer list
    // is cut off.
    imp(56, 5, rtl::copy(texto, 1, 60));
}

void Impressao::ncm()
{
    linha_ = f_.linhaNcm;
    // The Cralvin form frees it as soon as it has run.
    std::unique_ptr<data::Query> livre;
    if (f_.desenho == Desenho::Cralvin) livre = std::make_unique<data::Query>("Data_Base");
    // The reference hides who owns the query: livre destroys its own on leaving this method, while
    // the other stays with consultas_.
    data::Query& n = livre ? *livre : consultas_.nova("Q_Ncm");
    n.sql.setText(sqlNcm(f_.desenho));
    n.paramByName("SEQ_NOTA").setValue(cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    n.open();
    int i = 0;
    for (n.first(); !n.eof() && i < 8; n.next(), ++i)
        imp(linha_ + i / 4, f_.colunasNcm[i % 4],
            campo(n, "Codigo_Classificacao") + "-" + campo(n, "Classificacao_Fiscal"));
}

// Prints the current header row as one invoice. The order is bound by linha_: the items must be
// finished before observacoesIcms, and tributacao sets the line for adicionais. The footer belongs
// to the last form, so it comes at the end.
void Impressao::imprimeNota()
{
    const data::Query& q = *cab_;
    // The same object prints all invoices of the run, so everything left by the previous one is
    // cleared first; a leftover total or carry flag would show up on the next invoice.
    linha_ = 0;
    linhasPagina_ = 0;
    linhasItens_ = 0;
    orcamento_ = 0;
    transporte_ = 0;
    transporta_ = "N";
    marcaTransporte_ = 0;
    nota_ = numero(q, "NOTA_SAIDA");
    // Must be ready before cabecalho, which prints it.
    documento_ = fr::documentoCliente(campo(q, "TIPO_PESSOA"), campo(q, "CGC_CLIENTE"), false);

    data::Query& itens = consultas_.nova("Q_Item_Nota");
    itens.sql.setText(sqlItens(f_.desenho));
    itens.paramByName("SEQ_NOTA").setValue(q.fieldValue("SEQUENCIAL_NOTA_SAIDA"));
    itens.open();
    linhasItens_ = itens.recordCount();
    // Rounded up, so 15 items on a 12-line form give 1.25 and thus 2 forms, while no items give 0.
    // It counts items only; extra description lines are not known yet.
    orcamento_ = std::ceil(linhasItens_ / f_.capacidade);
    itens.first();

    cabecalho();
    // Set after cabecalho, which does not position the item line.
    linha_ = f_.inicioItens;
    for (; !itens.eof(); itens.next()) linhaItem(itens);

    observacoesIcms();
    totais();
    tributacao();
    adicionais();
    if (f_.desenho == Desenho::Quimica) vencimentos();
    ncm();
    if (f_.desenho == Desenho::Quimica) {
        // Cut to 60 characters including the label, so it ends at column 90, before the total at
        // 96.
        imp(62, 31, rtl::copy("Cliente: " + campo(q, "NOME_CLIENTE"), 1, 60));
        imp(62, 96, "Valor Total: " + valor(q, "VALOR_TOTAL"));
    } else {
        int l = f_.desenho == Desenho::Dremvik ? 64 : 61;
        imp(l, 30, rtl::copy("Cliente: " + campo(q, "NOME_CLIENTE"), 1, 60));
        imp(l, 95, "Valor Total: " + valor(q, "VALOR_TOTAL"));
    }
    rodape();
}

// Values needed to mark one invoice, kept apart from the query because they are used after cab_
// has moved on and been closed.
struct Marcacao {
    data::Value sequencial, nota, empresa;
};

// Drives the run: query, confirmation, printer, invoices, marking. Each early return lies before
// the marking, so a run given up there changes nothing in the database.
void Impressao::executa()
{
    cab_ = &consultas_.nova("Q_Cabecalho");
    cab_->sql.setText(sqlCabecalho(f_.desenho));
    cab_->open();
    cab_->first();

    // Asked before the printer is opened, so a refusal leaves no started job behind.
    if (!avulsa::confirma(owner_)) return;

    // The page measures are set before the job is opened. Positions used by the forms must stay
    // within 66 lines and 166 columns.
    p_.TamanhoQteLinhas = 66;
    p_.TamanhoQteColunas = 166;
    p_.TamanhoQteLPP = print::Seis;
    p_.FonteTamanhoPadrao = print::S20cpp;
    p_.Abrir();
    // A cancelled set-up drops the job: nothing is printed or marked.
    if (f_.setup && !p_.Setup()) {
        p_.Fechar();
        return;
    }

    std::vector<Marcacao> marcar;
    while (!cab_->eof()) {
        imprimeNota();
        // An invoice already in state 'I' is printed again but not marked, so its titles are not
        // renumbered a second time. A null invoice number is passed on as null, which makes the
        // marking block skip titles and sequence. llround turns the double into a whole number for
        // TO_CHAR.
        if (campo(*cab_, "SITUACAO") != "I")
            marcar.push_back({cab_->fieldValue("SEQUENCIAL_NOTA_SAIDA"),
                              cab_->fieldByName("NOTA_SAIDA").isNull() ? data::Value()
                                                                       : data::Value(std::int64_t(std::llround(nota_))),
                              cab_->fieldValue("CODIGO_EMPRESA")});
        // The cursor moves first, so a new form is started only when another invoice follows and
        // the job does not end with an empty one.
        cab_->next();
        if (!cab_->eof()) p_.Novapagina();
    }
    cab_->close();
    p_.Fechar();

    // Marked once the job has gone out printed, also from its preview.
    if (!p_.lastJobPrinted()) return;
    // For invoice 345, a title "120-2" becomes "345-2" and a title "120" becomes "345". The block
    // commits by itself, so if one invoice fails, those before it stay marked.
    for (const Marcacao& m : marcar)
        U_KALDO::detail::executa({kMarcacao},
                                 {{"sequencial_nota_saida", m.sequencial}, {"nota", m.nota}, {"empresa", m.empresa}});
}

const Formulario kCralvin{Desenho::Cralvin, 12, 20, 20, true, 50, 2, 53, 2, 57, {2, 18, 34, 50}};
const Formulario kQuimica{Desenho::Quimica, 13, 20, 19, false, 51, 3, 54, 3, 57, {3, 18, 34, 50}};
const Formulario kDremvik{Desenho::Dremvik, 10, 24, 24, false, 53, 2, 59, 2, 60, {2, 18, 34, 50}};

// The printer is dereferenced unchecked and must not be null. The owner may be null; the run then
// keeps its queries itself and frees them at the end of this statement.
void executa(const Formulario& f, ui::Component* owner, print::MatrixPrinter* printer)
{
    Impressao(f, owner, *printer).executa();
}

} // namespace

void Impressao_Nota_Avulsa_Cralvin(ui::Component* owner, print::MatrixPrinter* printer)
{
    // The largest company code decides the form for the whole batch, not invoice by invoice. With
    // no invoice selected the value is null and the Cralvin form is used.
    data::Value empresa = maiorEmpresa();
    if (!empresa.isNull() && data::valueAsFloat(empresa) == 6) {
        Impressao_Nota_Avulsa_Cralvin_Quimica(owner, printer);
        // This call has to leave the function. If it returned, the same invoices would be printed
        // a second time on the Cralvin form.
        fr::abortaSilencioso();
    }
    executa(kCralvin, owner, printer);
}

void Impressao_Nota_Avulsa_Cralvin_Quimica(ui::Component* owner, print::MatrixPrinter* printer)
{
    executa(kQuimica, owner, printer);
}

void Impressao_Nota_Avulsa_Dremvik(ui::Component* owner, print::MatrixPrinter* printer)
{
    executa(kDremvik, owner, printer);
}

} // namespace printing

// Exported entry points: owner and printer component passed on unchanged.
extern "C" __attribute__((visibility("default"), used)) void ex_impressao_nota_avulsa_cralvin(void* owner,
                                                                                             void* printer)
{
    // The casts from void* check nothing, so the caller must pass exactly a ui::Component and a
    // print::MatrixPrinter, in this order.
    shell::detail::imprimeComoComando([&] {
        printing::Impressao_Nota_Avulsa_Cralvin(static_cast<ui::Component*>(owner), static_cast<print::MatrixPrinter*>(printer));
    });
}

extern "C" __attribute__((visibility("default"), used)) void ex_impressao_nota_avulsa_dremvik(void* owner,
                                                                                             void* printer)
{
    shell::detail::imprimeComoComando([&] {
        printing::Impressao_Nota_Avulsa_Dremvik(static_cast<ui::Component*>(owner), static_cast<print::MatrixPrinter*>(printer));
    });
}
