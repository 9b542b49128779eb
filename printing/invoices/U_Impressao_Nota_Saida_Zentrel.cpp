// Zentrel and Corvash layouts: the invoice's own number, one job per invoice through the
// preview, rows carried forward to further sheets. Zentrel: 72 x 83 form at 10 cpi, 11
// rows a sheet, a receipt stub; Corvash: 96 x 175 form at 8 lpi and 20 cpi, 20 rows a sheet.
#include <array>
#include <string>

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "framework/routines/Texto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "printing/invoices/EntradaNotaSaida.h"
#include "printing/invoices/U_ImpressaoNotaSaida.h"

namespace printing {

using namespace frame;
using print::Fonte;

namespace {

// Money mask shared by the totals, the duplicatas and the product rows; the carry line out of a
// sheet uses a shorter one of its own.
const char* const MOEDA = "###,###,##0.00";
constexpr int LINHAS_FOLHA = 11;
const char* const PORTARIA = "EMISSAO AUTORIZADA PELA PORTARIA CAT No. 32/96 ARTIGO 32";

std::string AlinhaDireita(const std::string& texto, int largura) { return NotaFaturada::RetRec(texto, largura); }

// ICMS the public body does not pay: each item's base, reduced, at the rate of its rule.
const char* const SQL_ICMS_ORGAO_PUBLICO =
    "SELECT SUM(ROUND((I.BASE_CALCULO - ROUND(I.BASE_CALCULO * NVL(G.REDUCAO, 0) / 100, 2)) * G.ALIQUOTA / 100, 2))"
    " VALOR_ICMS"
    "  FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I"
    "  JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA"
    "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO"
    "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE"
    "  JOIN KALDO_MAT.ESTADO E ON E.UF = C.UF"
    "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
    "  JOIN KALDO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS"
    "   AND G.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO AND G.DESTINO = E.CODIGO_REGIAO_UF"
    " WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND G.ALIQUOTA > 0";

// Reduced ICMS bases by rate, of an invoice with an item whose ICMS rule reduces its base.
const char* const SQL_BASES_REDUZIDAS =
    "SELECT X.ALIQUOTA, 'Base C.Reduz.' || TO_CHAR(X.ALIQUOTA) || '%.R$' OBSERVACAO, SUM(X.BASE_CALCULO) BASE_CALCULO"
    "  FROM (SELECT DISTINCT T.ALIQUOTA, T.BASE_CALCULO"
    "          FROM KALDO_FIS.TRIBUTACAO_SAIDA T"
    "         WHERE T.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida"
    "           AND TRIM(T.OBSERVACOES) IS NOT NULL AND T.ALIQUOTA > 0"
    "           AND EXISTS (SELECT 1"
    "                         FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I"
    "                         JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA"
    "                         JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO"
    "                         JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE"
    "                         JOIN KALDO_MAT.ESTADO E ON E.UF = C.UF"
    "                         JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
    "                         JOIN KALDO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS"
    "                          AND G.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
    "                          AND G.DESTINO = E.CODIGO_REGIAO_UF"
    "                        WHERE I.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA"
    "                          AND G.REDUCAO > 0)) X"
    " GROUP BY X.ALIQUOTA ORDER BY X.ALIQUOTA";

// What the Zentrel and Corvash forms share: one job per invoice with its own number, rows
// a fixed number to a sheet (the carried-total line does not count), "A TRANSPORTAR" and
// "DE TRANSPORTE" carry lines, the row kinds, the carrier box, the marking after a print.
class Transportada {
public:
    // Keeps references, so the window and the printer have to outlive the layout.
    Transportada(NotaFaturada& janela, print::MatrixPrinter& impressora) : j(janela), p(impressora) {}
    virtual ~Transportada() = default;

    // Prints the invoice on the current row of Q_Imprime_Nota; moving to the next row is the
    // caller's job. The rows go before the closing part, which needs the sheet count and the item
    // query that itens leaves behind.
    void imprimeNota()
    {
        p.Abrir();
        p.Setup();
        j.numero_nota_inicial = num("nota_saida");
        // One layout object serves the whole run, so these are cleared for each invoice. Otherwise
        // the second invoice would start with the carried total and the sheet number of the first.
        linhasPagina = 0;
        folha = 0;
        transportePendente = false;
        transportado = 0;
        cabecalho(false);
        // Must be known before itens runs, because produto leaves the ICMS rate column blank when
        // it is set.
        isento = isentoSuframa(q());
        duplicatas();
        itens();
        data::Value tipoFrete;
        if (!j.Q_Item_Nota.isEmpty()) {
            // itens leaves the query open past its end, so last() goes back to a real row. An
            // invoice without rows passes on a default Value.
            j.Q_Item_Nota.last();
            tipoFrete = j.Q_Item_Nota.fieldValue("tipo_frete");
        }
        fechamento(tipoFrete);
        // The invoice is marked once its job ended printed, also from the preview.
        p.Fechar();
        // lastJobPrinted is asked after Fechar, when the job has ended. A reprint of an invoice
        // already marked doesn't mark it again.
        if (p.lastJobPrinted() && !jaImpressa(q())) marcaPropria(j, Serie::ControlaNumeracao);
    }

protected:
    struct Forma {
        int linhaItens, porFolha;
        int colunaTexto, colunaSelo;         // descriptive rows and the seal row
        print::FontSet fonteTexto, fonteCorpo;
    };

    virtual const Forma& forma() const = 0;
    // Gets false on the first sheet of an invoice and true from continua on the sheets that
    // follow.
    virtual void cabecalho(bool continuacao) = 0;
    virtual void duplicatas() = 0;
    // Prints a product on the current linha. itens has already moved there, so an implementation
    // must not advance linha itself.
    virtual void produto(data::Query& i) = 0;
    // The voided boxes, page label and foot of a sheet the rows continue from.
    virtual void fechaFolha() = 0;
    // Runs after itens, on the last sheet, when folhas is final and decides whether a page label
    // is needed.
    virtual void fechamento(const data::Value& tipoFrete) = 0;
    // Lends its SQL text; the rows themselves are read through Q_Item_Nota.
    virtual const data::Query& consultaItens() const = 0;

    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }
    static std::string dinheiro(double v, int largura = 10) { return AlinhaDireita(fmt(MOEDA, v), largura); }
    // Sheet 2 of 3 gives "02 / 03". It needs folhas, which itens sets before the first row is
    // printed.
    std::string folhaDe(int n) { return fmt("00", n) + " / " + fmt("00", folhas); }

    // Due date and value of each duplicata: `porLinha` to a line from `linha`.
    void imprimeDuplicatas(int linha, int porLinha, const int* vencimento, const int* valor)
    {
        auto& f = j.Q_Fatura;
        f.close();
        f.paramByName("Sequencial_Nota_Saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        f.open();
        int n = 0;
        for (f.first(); !f.eof(); f.next(), ++n) {
            int l = linha + n / porLinha, k = n % porLinha;
            p.Imp(l, vencimento[k], data(f, "data_vencimento"));
            p.Imp(l, valor[k], Rotinas::PadLeftSpaces(fmt(MOEDA, f.fieldByName("valor").asFloat()), 10));
        }
        f.close();
    }

    // ICMS base and tax and the products' total on linhaImpostos; freight, expenses, IPI and the
    // invoice's total on linhaValores; all right-aligned in 10.
    void totais(int linhaImpostos, const std::array<int, 3>& impostos, int linhaValores, const std::array<int, 4>& valores)
    {
        p.Imp(linhaImpostos, impostos[0], dinheiro(num("BASE_ICMS")));
        p.Imp(linhaImpostos, impostos[1], dinheiro(num("IMPOSTO_ICMS")));
        p.Imp(linhaImpostos, impostos[2], dinheiro(num("total_produtos")));
        // caixaFrete returns finished text, so it is just aligned here. Both fechamento methods
        // call abreFrete before totais; keep that order.
        p.Imp(linhaValores, valores[0], AlinhaDireita(caixaFrete(j), 10));
        p.Imp(linhaValores, valores[1], dinheiro(num("despesas_acessorias")));
        p.Imp(linhaValores, valores[2], dinheiro(num("VALOR_TOTAL_IPI")));
        p.Imp(linhaValores, valores[3], dinheiro(num("valor_total")));
    }

    // Carrier name, freight kind, plate and document on linhaNome; address, city, state and
    // state registration (not "0") on linhaEndereco.
    void transportadora(int linhaNome, const std::array<int, 4>& nome, int linhaEndereco,
                        const std::array<int, 4>& endereco, print::FontSet fontePlaca)
    {
        p.Imp(linhaNome, nome[0], texto(q(), "razao_social_transportadora"));
        p.Imp(linhaNome, nome[1], texto(q(), "tipo_frete"));
        p.ImpF(linhaNome, nome[2], texto(q(), "PLACA_VEICULO"), fontePlaca);
        p.Imp(linhaNome, nome[3], cgcTransportadora(q()));
        p.Imp(linhaEndereco, endereco[0], texto(q(), "endereco_transportadora"));
        p.Imp(linhaEndereco, endereco[1], texto(q(), "cidade_transportadora"));
        p.Imp(linhaEndereco, endereco[2], texto(q(), "uf_transportadora"));
        std::string inscricao = texto(q(), "inscricao_estadual_transp");
        if (!inscricao.empty() && inscricao != "0") p.Imp(linhaEndereco, endereco[3], inscricao);
    }

    // Quantity, kind and brand of the volumes; gross weight for a foreign client; net weight.
    void volumes(int linha, const std::array<int, 5>& colunas)
    {
        p.Imp(linha, colunas[0], texto(q(), "quantidade_volumes"));
        p.Imp(linha, colunas[1], texto(q(), "especie_volumes"));
        p.Imp(linha, colunas[2], texto(q(), "marca"));
        if (texto(q(), "tipo_pessoa") == "E") p.Imp(linha, colunas[3], direita("###.00", num("peso_bruto"), 10));
        p.Imp(linha, colunas[4], direita("###.00", num("peso_liquido"), 10));
    }

    NotaFaturada& j;
    print::MatrixPrinter& p;
    // Line last written while the rows are printed. The Zentrel foot then reuses it as its own
    // cursor.
    int linha = 0;
    // Sheets of the current invoice, counted in itens before printing; 0 when it has no rows.
    int folhas = 0;
    // Sheets already closed. continua raises it before fechaFolha prints it, so the first closed
    // sheet is labelled 01.
    int folha = 0;
    bool isento = false;

private:
    // Ends a full sheet and opens the next. The carried total and the foot belong to the old
    // sheet, so they come before Novapagina; the header and the reset line belong to the new one.
    void continua()
    {
        // Read back in itens, which prints the matching "DE TRANSPORTE" line just ahead of the
        // next row.
        transportePendente = true;
        ++linha;
        p.ImpF(linha, 8, "A TRANSPORTAR" + std::string(43, '.'), {Fonte::comp12});
        p.ImpF(linha, 66, AlinhaDireita(fmt("##,###,##0.00", transportado), 9), {Fonte::comp12});
        ++folha;
        fechaFolha();
        p.Novapagina();
        cabecalho(true);
        // Back to the line above the first row. transportado is not reset, as it runs over the
        // whole invoice.
        linha = forma().linhaItens;
        linhasPagina = 0;
    }

    // The first test that holds decides the row kind: a product code, then a body note, then TIPO
    // 3 for the seal, and plain description for the rest. A row with both a code and a note is
    // therefore printed as a product.
    void linhaDaConsulta(data::Query& i)
    {
        const Forma& f = forma();
        double total = i.fieldByName("TOTAL_ITEM").asFloat();
        auto descricao = [&](int coluna) {
            p.ImpF(linha, coluna, texto(i, "DESCRICAO", 40), f.fonteTexto);
            if (total > 0) p.ImpF(linha, 65, dinheiro(total), f.fonteTexto);
        };
        if (!i.fieldByName("CODIGO_PRODUTO").isNull()) {
            produto(i);
        } else if (!i.fieldByName("OBSERVACAO_CORPO").isNull()) {
            p.ImpF(linha, 2, U_KALDO::TextoEmLinhaUnica(texto(i, "OBSERVACAO_CORPO")), f.fonteCorpo);
            double suframa = i.fieldByName("DESCONTO_SUFRAMA").asFloat();
            // Compared with zero, not tested for being positive, so a negative discount is printed
            // too.
            if (suframa != 0) p.ImpF(linha, 65, dinheiro(suframa), f.fonteTexto);
        } else if (i.fieldByName("TIPO").asFloat() == 3) {
            // The seal number goes on the invoice of the first order loaded only.
            if (num("ORDEM_CARREGAMENTO") == num("MENOR_ORDEM_CARREGAMENTO")) descricao(f.colunaSelo);
        } else {
            descricao(f.colunaTexto);
        }
    }

    // Goes through the rows twice: first to count them, since the page labels and the break test
    // need the number beforehand, then to print them.
    void itens()
    {
        const Forma& f = forma();
        auto& i = j.Q_Item_Nota;
        i.close();
        i.sql.clear();
        i.sql = consultaItens().sql;
        // The SQL text was just replaced, so the parameter is set after it and before the query
        // opens.
        i.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        int registros = 0;
        for (i.first(); !i.eof(); i.next()) ++registros;
        // Rounds up: 23 rows at 11 a sheet give (23 + 10) / 11 = 3 sheets, 22 rows give 2 and none
        // give 0.
        folhas = (registros + f.porFolha - 1) / f.porFolha;
        linha = f.linhaItens;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            // The carry line waits for the next row, so it is never printed without a row below
            // it. It is left out while the carried total is not above zero.
            if (transportePendente && transportado > 0) {
                p.ImpF(linha, 8, "DE TRANSPORTE" + std::string(43, '.'), {Fonte::comp12});
                p.ImpF(linha, 65, dinheiro(transportado), {Fonte::comp12});
                transportePendente = false;
                ++linha;
            }
            ++linhasPagina;
            // A seal row that is left unprinted still takes up its line, as linha and linhasPagina
            // have already moved.
            linhaDaConsulta(i);
            // Added after the row is printed and before the break, so "A TRANSPORTAR" includes the
            // row just above it.
            transportado += i.fieldByName("TOTAL_ITEM").asFloat();
            // The last test keeps a full last sheet from opening an empty one: 22 rows at 11 a
            // sheet break after the 11th row and not after the 22nd.
            if (linhasPagina >= f.porFolha && registros > f.porFolha && i.recNo() < registros) continua();
        }
    }

    int linhasPagina = 0;
    bool transportePendente = false;
    // Sum of TOTAL_ITEM over the rows printed so far in the invoice, not per sheet.
    double transportado = 0;
};

class Zentrel : public Transportada {
public:
    using Transportada::Transportada;

protected:
    const Forma& forma() const override
    {
        // Static because a reference is returned and itens goes on using it through its whole
        // loop.
        static const Forma f{24, 11, 8, 8, {Fonte::comp12}, {Fonte::comp17}};
        return f;
    }
    const data::Query& consultaItens() const override { return j.Q_Item_Nota_Zentrel; }

    void cabecalho(bool continuacao) override
    {
        p.Imp(6, 52, "XX");
        p.ImpF(6, 70, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        imprimeCaixaCliente(p, q(), CAIXA_ZENTREL);
        if (continuacao) return;
        // Server time, with nn for the minutes. Continuation sheets return before this, so the
        // time and the fiscal seal text appear on the first sheet alone.
        p.Imp(18, 74, rtl::formatDateTime("hh:nn:ss", U_KALDO::ServerDateTime()));
        auto& par = j.Q_Parametros;
        // The parameter query may be closed or empty, so both are checked before its field is
        // read.
        if (par.active() && !par.isEmpty() && par.fieldByName("utiliza_selo_fiscal").asFloat() == 1)
            p.Imp(19, 14, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q(), "SELO_FISCAL"));
    }

    void duplicatas() override
    {
        const int vencimento[3] = {8, 34, 60}, valor[3] = {19, 45, 71};
        imprimeDuplicatas(21, 3, vencimento, valor);
    }

    void produto(data::Query& i) override
    {
        auto c12 = [&](int coluna, const std::string& t) { p.ImpF(linha, coluna, t, {Fonte::comp12}); };
        // For KG items the quantity column shows the net weight, so the quantity itself goes after
        // the description, which gets 20 characters instead of 27. Other units show the quantity
        // in its own column.
        bool kg = texto(i, "CODIGO_UNIDADE_MEDIDA") == "KG";
        c12(2, direita("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 5));
        c12(8, kg ? texto(i, "DESCRICAO", 20) + " - " + fmt("00#.###", i.fieldByName("QUANTIDADE").asFloat())
                  : texto(i, "DESCRICAO", 27));
        c12(31, texto(i, "CODIGO_NATUREZA_OPERACAO", 25));
        c12(36, texto(i, "CODIGO_CLASSIFICACAO", 4));
        c12(40, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        c12(44, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        c12(45, direita("##,###.000", i.fieldByName(kg ? "PESO_LIQUIDO" : "QUANTIDADE").asFloat(), 12));
        c12(55, direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 9));
        c12(65, direita(MOEDA, i.fieldByName("TOTAL_ITEM").asFloat(), 10));
        if (!isento) c12(76, direita("#0", i.fieldByName("ALIQUOTA_ICMS").asFloat(), 2));
    }

    // Called from fechaFolha and from fechamento, so each sheet has a stub with the total of the
    // whole invoice, not of the sheet.
    void stub()
    {
        p.ImpF(69, 24, texto(q(), "NOME_CLIENTE", 60), {Fonte::comp17});
        p.Imp(69, 57, AlinhaDireita(fmt("#0.00", num("valor_total")), 10));
        p.ImpF(69, 71, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
    }

    void fechaFolha() override
    {
        p.ImpF(37, 8, PORTARIA, {Fonte::comp12});
        anulaCaixasZentrel(p);
        p.Imp(65, 13, "Folha " + folhaDe(folha) + " - Continua...");
        stub();
    }

    // Cuts the text into pieces of 70 from characters 1, 71 and 141; what lies past character 210
    // is not printed. A remark of 100 characters takes two lines, of 70 and 30, and an empty one
    // takes none. linha ends on the next free line.
    void Imprime_Observacao(const std::string& observacao)
    {
        std::string t = U_KALDO::TextoEmLinhaUnica(observacao);
        for (int inicio : {1, 71, 141}) {
            std::string parte = rtl::copy(t, inicio, 70);
            if (parte.empty()) continue;
            p.ImpF(linha, 2, parte, {Fonte::comp17});
            ++linha;
        }
    }

    // Writes on the current line and leaves linha alone. A sale to a public body shows the
    // discounted ICMS and returns, so the reduced bases are looked up for other sales only.
    void notaIcms()
    {
        const data::Value seq = q().fieldValue("SEQUENCIAL_NOTA_SAIDA");
        if (num("VENDA_ORGAO_PUBLICO") != 0) {
            auto icms = U_KALDO::detail::abre({SQL_ICMS_ORGAO_PUBLICO}, {{"sequencial_nota_saida", seq}});
            // A SUM without GROUP BY returns a row even when no item matches, so it is the value
            // test that tells whether there is tax to show.
            if (!icms->isEmpty() && icms->fieldByName("VALOR_ICMS").asFloat() > 0)
                p.ImpF(linha, 2, "Valor do ICMS descontado R$ " + fmt("#,###,##0.00", icms->fieldByName("VALOR_ICMS").asFloat()),
                       {Fonte::comp12});
            return;
        }
        auto bases = U_KALDO::detail::abre({SQL_BASES_REDUZIDAS}, {{"sequencial_nota_saida", seq}});
        bool primeira = true;
        for (bases->first(); !bases->eof(); bases->next(), primeira = false) {
            p.ImpF(linha, primeira ? 2 : 27, texto(*bases, "observacao"), {Fonte::comp17});
            p.ImpF(linha, primeira ? 15 : 40, dinheiro(bases->fieldByName("base_calculo").asFloat()), {Fonte::comp17});
        }
    }

    void fechamento(const data::Value& tipoFrete) override
    {
        // The foot starts at a fixed line, wherever the rows ended.
        linha = 59;
        notaIcms();
        ++linha;
        auto& o = j.Q_Observacao;
        o.close();
        o.sql.clear();
        o.sql = j.Q_Observacao_MetodoC.sql;
        o.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        o.open();
        // Equal amounts leave the remarks out. The comparison is exact, so a difference of one
        // cent is enough to print them.
        if (num("total_produtos") != num("BASE_ICMS"))
            for (o.first(); !o.eof(); o.next()) Imprime_Observacao(o.fieldByName("OBSERVACAO").asString());
        // The earlier sheets got this text from fechaFolha; an invoice of one sheet goes without
        // it.
        if (folhas > 1) p.Imp(37, 8, PORTARIA);
        abreFrete(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        totais(47, {3, 20, 70}, 49, {3, 36, 50, 70});
        transportadora(52, {2, 50, 53, 65}, 54, {2, 44, 63, 66}, {Fonte::comp12});
        volumes(56, {6, 19, 33, 56, 70});
        p.ImpF(57, 13, "Vendedor: " + texto(q(), "NOME_FANTASIA_REPRESENTANTE", 30) + texto(q(), "FONE_REPRESENTANTE"),
               {Fonte::comp17});
        p.ImpF(58, 7, texto(q(), "Numero_Pedido"), {Fonte::comp17});
        p.ImpF(58, 28, texto(q(), "codigo_representante"), {Fonte::comp17});
        p.Imp(58, 35, "Seq." + fmt("000", num("ORDEM_CARREGAMENTO")));
        if (folhas > 1) p.Imp(65, 13, "Folha " + folhaDe(folhas));
        if (folhas > 1) ++linha;
        auto c = classificacoesDaNota(q(), "6197");
        const int colunas[4] = {2, 18, 34, 50};
        // Eight at most, four to a line: the sixth has n = 5, so it goes one line down at column
        // 18. linha is where the remarks ended, so the position varies with them.
        for (std::size_t n = 0; n < c.size() && n < 8; ++n)
            p.ImpF(linha + int(n / 4), colunas[n % 4], c[n].first + "-" + c[n].second, {Fonte::comp17});
        stub();
    }
};

class Corvash : public Transportada {
public:
    using Transportada::Transportada;

protected:
    const Forma& forma() const override
    {
        // Descriptive rows start at column 2, while the seal row starts at 11, in line with the
        // product descriptions.
        static const Forma f{31, 20, 2, 11, {}, {Fonte::comp20}};
        return f;
    }
    const data::Query& consultaItens() const override { return j.Q_Item_Nota_Geral; }

    // The continuation flag is ignored: each sheet gets the full header and reads the clock again,
    // so the times on one invoice can differ.
    void cabecalho(bool) override
    {
        p.Imp(4, 110, "XX");
        p.Imp(4, 155, fmt("000000", j.numero_nota_inicial));
        imprimeCaixaCliente(p, q(), CAIXA_CORVASH);
        p.Imp(20, 152, rtl::formatDateTime("hh:nn:ss", U_KALDO::ServerDateTime()));
    }

    void duplicatas() override
    {
        const int vencimento[2] = {90, 149}, valor[2] = {52, 120};
        imprimeDuplicatas(25, 2, vencimento, valor);
    }

    // Weight and quantity have separate columns on this form, so KG items need no case of their
    // own.
    void produto(data::Query& i) override
    {
        p.Imp(linha, 1, direita("#####", i.fieldByName("CODIGO_PRODUTO").asFloat(), 5));
        p.Imp(linha, 11, texto(i, "DESCRICAO", 27));
        p.Imp(linha, 69, direita("##,###.000", i.fieldByName("PESO_LIQUIDO").asFloat(), 12));
        p.Imp(linha, 87, texto(i, "CODIGO_CLASSIFICACAO", 4));
        p.Imp(linha, 93, texto(i, "CODIGO_SITUACAO_TRIBUTARIA"));
        p.Imp(linha, 100, texto(i, "CODIGO_UNIDADE_MEDIDA", 3));
        p.Imp(linha, 103, direita("##,###.000", i.fieldByName("QUANTIDADE").asFloat(), 12));
        p.Imp(linha, 122, direita(MOEDA, i.fieldByName("VALOR_UNITARIO").asFloat(), 9));
        p.Imp(linha, 145, direita(MOEDA, i.fieldByName("TOTAL_ITEM").asFloat(), 10));
        if (!isento) p.Imp(linha, 160, direita("#0", i.fieldByName("ALIQUOTA_ICMS").asFloat(), 2));
    }

    void rodape()
    {
        p.Imp(90, 80, texto(q(), "nome_fantazia"));
        p.Imp(90, 132, texto(q(), "PLACA_VEICULO"));
        p.Imp(90, 151, fmt("000000", j.numero_nota_inicial));
    }

    void fechaFolha() override
    {
        anulaCaixasCorvash(p);
        p.Imp(89, 153, folhaDe(folha));
        rodape();
    }

    void fechamento(const data::Value& tipoFrete) override
    {
        abreFrete(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        totais(60, {3, 40, 145}, 63, {3, 40, 110, 145});
        transportadora(67, {2, 89, 105, 135}, 69, {2, 75, 124, 135}, {});
        volumes(72, {6, 30, 50, 90, 150});
        if (folhas > 1) p.Imp(89, 153, folhaDe(folhas));
        auto c = classificacoesDaNota(q(), "6197");
        int l = folhas > 1 ? 78 : 77;
        for (std::size_t n = 0; n < c.size() && n < 8; ++n) p.Imp(l + int(n), 2, c[n].first + "-" + c[n].second);
        rodape();
    }
};

} // namespace

// The form is set up once for the run; imprimeNota then opens and closes a job for each invoice.
void Impressao_Nota_Saida_Zentrel(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    auto& p = j.RDprint;
    p.TamanhoQteLinhas = 72;
    p.TamanhoQteColunas = 83;
    p.TamanhoQteLPP = print::Seis;
    p.FonteTamanhoPadrao = print::S10cpp;
    p.UsaGerenciadorImpr = true;
    p.OpcoesPreview.Preview = true;
    abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    Zentrel layout(j, p);
    // There is no first() here: the loop starts on the row where abreImpressao left the query.
    for (; !q.eof(); q.next()) {
        // Called while no job is open, since imprimeNota opens its own and has closed it again on
        // return.
        portaDoTipoFaturamento(j, p);
        layout.imprimeNota();
    }
    q.close();
}

// Same run as the Zentrel entry on the larger form, but without the portaDoTipoFaturamento call
// between invoices.
void Impressao_Nota_Saida_Corvash(void* F_Nota_Faturada)
{
    NotaFaturada& j = janelaDe(F_Nota_Faturada);
    auto& p = j.RDprint;
    p.OpcoesPreview.Preview = true;
    p.TamanhoQteLinhas = 96;
    p.TamanhoQteColunas = 175;
    p.TamanhoQteLPP = print::Oito;
    p.FonteTamanhoPadrao = print::S20cpp;
    p.UsaGerenciadorImpr = true;
    abreImpressao(j);
    auto& q = j.Q_Imprime_Nota;
    Corvash layout(j, p);
    for (; !q.eof(); q.next()) layout.imprimeNota();
    q.close();
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_zentrel, Impressao_Nota_Saida_Zentrel)
BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_corvash, Impressao_Nota_Saida_Corvash)

} // namespace printing
