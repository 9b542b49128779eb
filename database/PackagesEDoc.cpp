// Package routines the e-document console calls: the state codes of the IBGE,
// the NF-e package (emission form, denial, carrier rule, the NF-e of an outgoing invoice),
// technical-note dates, received title values and the state of a trailer plate.
#include <cmath>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/TimeZone.h"

namespace standin {

namespace {

using apoio::texto;
using apoio::digitos;
using apoio::zeros;
using data::ParamDir;
using data::Value;
using sqlite::Routine;
using sqlite::RoutineCall;

} // namespace

// Check digit of an access key: weights 2..9 from the right, modulus 11.
char digitoChave(const std::string& chave43) {
    // Every character must be a digit, because '0' is subtracted without a check. For a key ending
    // in "...123" the sum starts 3*2 + 2*3 + 1*4 = 16, and the weight goes back to 2 after 9.
    int soma = 0, peso = 2;
    // The test runs before the decrement, so index 0 is still visited and the unsigned counter is
    // not used after it wraps. An empty string leaves the sum at 0 and gives digit '0'.
    for (size_t i = chave43.size(); i-- > 0;) {
        soma += (chave43[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one character, so both become
    // '0'. A sum of 36 leaves remainder 3 and gives '8'.
    int r = soma % 11;
    return char('0' + (r < 2 ? 0 : 11 - r));
}

// Searches the table from top to bottom and compares exactly, so "sp" or " SP" finds nothing. An
// unknown state returns an empty string: CODIGO_UF_IBGE turns that into null, while chaveAcesso
// passes it through zeros to fill the two places.
std::string codigoUF(const std::string& uf) {
    static const std::pair<const char*, const char*> ufs[] = {
        {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
        {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
        {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
        {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"}};
    // `uf == u` compares the text, since the left side is a std::string. Each pair holds pointers
    // to literals, so copying it in the loop costs little.
    for (auto [u, c] : ufs)
        if (uf == u) return c;
    return {};
}

// The access key of an NF-e from its issuer, date, model, series, number, form and code.
std::string chaveAcesso(const std::string& uf, rtl::DateTime emissao, const std::string& cnpj, const std::string& modelo,
                        const std::string& serie, const std::string& numero, int forma, const std::string& codigo) {
    // the year and month of the issuer's wall clock, as dhEmi states it
    const rtl::DateTime noEmitente = rtl::fiscalWallClock(emissao, uf);
    // Two digits of the year followed by two of the month: March 2024 gives "2403". The month
    // comes from the converted time, so an invoice issued close to midnight at the end of a month
    // falls in the issuer's month.
    std::string aamm = zeros(std::to_string(noEmitente.year() % 100), 2) + zeros(std::to_string(noEmitente.month()), 2);
    // The fixed widths 2+4+14+2+3+9+1+8 make 43 characters, and other code relies on the
    // positions: the number sits at 25 to 33, the emission form at 34 and the code at 35 to 42.
    // chaveComNumero and SETARFORMAEMISSAO cut the key at these places, so a change of width here
    // must be made there too.
    std::string k = zeros(codigoUF(uf), 2) + aamm + zeros(cnpj, 14) + zeros(modelo, 2) + zeros(serie, 3) +
                    zeros(numero, 9) + std::to_string(forma % 10) + zeros(codigo, 8);
    return k + digitoChave(k);
}

// Gives an existing key another document number and keeps all its other parts. A text that is not
// 44 characters long is returned unchanged, so a note without a key passes through.
std::string chaveComNumero(const std::string& chave, const std::string& numero) {
    if (chave.size() != 44) return chave;
    // The first 25 characters run from the state to the series, and the 9 taken from position 34
    // are the emission form and the eight-digit code. The old check digit at position 43 is left
    // out because it no longer fits the new number.
    std::string k = chave.substr(0, 25) + zeros(numero, 9) + chave.substr(34, 9);
    return k + digitoChave(k);
}

namespace {

// Rounds to two decimals, with halves going away from zero: 10.126 becomes 10.13. The result is
// still a binary double, so sums of such values need a tolerance when they are compared.
double centavos(double v) { return std::round(v * 100) / 100; }

// The ICMS of each item as the invoice was billed: the item's own base and value when it has
// them, else its share of the tax line of its nature (and rate), by its value, the last item of
// a line taking what the shares leave, so the items add up to the line.
struct IcmsItem {
    // The zero defaults matter: an item that finds no tax line, or one sold to another state under
    // the state rule, keeps them and is written with no ICMS.
    double base = 0, aliquota = 0, valor = 0;
};
// Returns one entry per row of `itens`, in the same order, because gerarItensNFe reads the result
// by the same index. A line with base 100.00 and tax 12.00 shared by three items of equal value
// gives bases 33.33, 33.33 and 33.34 and a tax of 4.00 each.
std::vector<IcmsItem> icmsDosItens(RoutineCall& c, const Value& nota, const data::ResultSet& itens) {
    // Reads tax type 1 alone. The sort by nature and rate decides which line linhaDoItem meets
    // first, and that is the line an item without a rate of its own receives.
    auto linhas = select(c,
                         "SELECT CODIGO_NATUREZA_OPERACAO, NVL(ALIQUOTA, 0), NVL(BASE_CALCULO, 0), "
                         "NVL(IMPOSTO_DEBITADO, 0) FROM KALDO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :s "
                         "AND CODIGO_TIPO_IMPOSTO = 1 ORDER BY CODIGO_NATUREZA_OPERACAO, ALIQUOTA",
                         params({{"s", nota}}));
    std::vector<IcmsItem> r(itens.rows.size());
    // columns of `itens`: 5 nature, 6 total less discount, 7 rate, 8 base, 9 value
    auto linhaDoItem = [&](size_t k) -> int {
        // The first line of the item's nature is the fallback, and a later line replaces it when
        // its rate equals the item's. With lines of 7 and 12 for one nature, an item at 12 takes
        // the second, while an item with no rate, or with 18, takes the first.
        const auto& it = itens.rows[k];
        int achada = -1, daNatureza = 0;
        for (size_t l = 0; l < linhas.rows.size(); ++l) {
            // Natures are compared as text, since the item query converts its own with TO_CHAR.
            if (texto(linhas.rows[l][0]) != texto(it[5])) continue;
            ++daNatureza;
            if (achada < 0 || (!it[7].isNull() && data::valueAsFloat(linhas.rows[l][1]) == data::valueAsFloat(it[7])))
                achada = int(l);
        }
        // -1 means that no line has the item's nature, and both passes below skip such an item.
        return daNatureza ? achada : -1;
    };
    // This first pass must finish before any share is worked out: both the proportion and the test
    // for the last item need the complete total of each line.
    std::vector<int> linhaDe(itens.rows.size());
    std::vector<double> somaLinha(linhas.rows.size(), 0);
    for (size_t k = 0; k < itens.rows.size(); ++k) {
        // An item billed with its own ICMS value is marked -1, so its total does not enter the sum
        // that the other items are measured against.
        linhaDe[k] = itens.rows[k][9].isNull() ? linhaDoItem(k) : -1;
        if (linhaDe[k] >= 0) somaLinha[size_t(linhaDe[k])] += data::valueAsFloat(itens.rows[k][6]);
    }
    // Running totals per tax line: the base and the tax already handed out, and the net value of
    // the items already passed.
    std::vector<double> baseDada(linhas.rows.size(), 0), valorDado(linhas.rows.size(), 0), valorVisto(linhas.rows.size(), 0);
    for (size_t k = 0; k < itens.rows.size(); ++k) {
        const auto& it = itens.rows[k];
        // The value column alone decides. A stored zero counts as the item's own ICMS and gets no
        // share, whereas null sends the item to its tax line.
        if (!it[9].isNull()) {
            r[k] = {data::valueAsFloat(it[8]), data::valueAsFloat(it[7]), data::valueAsFloat(it[9])};
            continue;
        }
        int l = linhaDe[k];
        // Without a matching line the entry keeps its zeros.
        if (l < 0) continue;
        const auto& ln = linhas.rows[size_t(l)];
        double total = data::valueAsFloat(it[6]);
        valorVisto[size_t(l)] += total;
        // The last item is recognised by the running total reaching the line's total, and the
        // 0.0001 absorbs the error of adding doubles. A zero-value item that follows also counts
        // as last, but finds nothing left to take. If all the items of a line are worth zero, the
        // first one takes the whole line.
        bool ultimo = valorVisto[size_t(l)] >= somaLinha[size_t(l)] - 0.0001;
        // The guard avoids a division by zero when the items of the line add up to nothing.
        double parte = somaLinha[size_t(l)] > 0 ? total / somaLinha[size_t(l)] : 0;
        // an untaxed line (rate 0) gives its items no base
        double baseLinha = data::valueAsFloat(ln[1]) > 0 ? data::valueAsFloat(ln[2]) : 0;
        // Earlier items get a rounded share and the last one gets the difference, so cents lost or
        // gained in rounding end up there. For a base of 100.00 over three equal items the last
        // gets 100.00 - 66.66 = 33.34.
        double base = ultimo ? baseLinha - baseDada[size_t(l)] : centavos(baseLinha * parte);
        // The tax is shared in the same way, but without the rate test: what the line holds is
        // given out even at rate 0.
        double valor = ultimo ? data::valueAsFloat(ln[3]) - valorDado[size_t(l)] : centavos(data::valueAsFloat(ln[3]) * parte);
        baseDada[size_t(l)] += base;
        valorDado[size_t(l)] += valor;
        // The rate comes from the line, not from the item, so it agrees with the base and tax
        // taken from that line. The outer rounding removes the binary remainder that the
        // subtraction for the last item can leave.
        r[k] = {centavos(base), data::valueAsFloat(ln[1]), centavos(valor)};
    }
    return r;
}

// What an NF-e's item takes of its product, after the item's own columns (14 to 18): null
// columns when the product is not registered.
const char* const kProduto =
    "P.SEQUENCIAL_PRODUTO PRODUTO_CADASTRADO, P.CODIGO_PRODUTO, NVL(P.DESCRICAO_FATURAMENTO, P.DESCRICAO) "
    "DESCRICAO_PRODUTO, P.CLASSIFICACAO_FISCAL, NVL(P.CODIGO_UNIDADE_MEDIDA, 'KG') UNIDADE";

// The NF-e's items: those of the invoice with the nature, tax situation and ICMS it was billed
// with; an invoice without items gives those of its order, and one billed without any tax line
// the state rule (own state 12 %, other states not taxed here).
// `temItens`, `tributada`: whether the invoice has items and tax lines; `mesmoEstado`: whether
// its client is of the company's state.
void gerarItensNFe(RoutineCall& c, const Value& id, const Value& nota, bool temItens, bool tributada, bool mesmoEstado) {
    // Both forms of the item query use this single parameter, the sequence of the invoice.
    data::Params p = params({{"s", nota}});
    // Both queries must return the same columns in the same order, because the code below and
    // icmsDosItens read them by position: 0 order, 1 product, 2 quantity, 3 unit price, 4
    // discount, 5 nature, 6 net, 7 to 9 ICMS, 10 tax situation, 11 to 13 IPI, 14 to 18 product.
    // Order items have no tax data, so nulls and zeros hold those places. They are billed by
    // weight where one is recorded, otherwise by quantity.
    const std::string origem =
        temItens ? "SELECT I.ID_ITEM_SAIDA_PRODUTO ORDEM, I.SEQUENCIAL_PRODUTO, I.QUANTIDADE, I.VALOR_UNITARIO, "
                   "NVL(I.DESCONTO, 0) DESCONTO, TO_CHAR(I.CODIGO_NATUREZA_OPERACAO) NATUREZA, "
                   "ROUND(I.QUANTIDADE * I.VALOR_UNITARIO, 2) - NVL(I.DESCONTO, 0) LIQUIDO, I.ALIQUOTA_ICMS, "
                   "I.BASE_ICMS, I.VALOR_ICMS, I.CODIGO_SITUACAO_TRIBUTARIA, NVL(I.VALOR_IPI, 0), "
                   "NVL(I.ALIQUOTA_IPI, 0), I.SITUACAO_IPI, " + std::string(kProduto) +
                       " FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I LEFT JOIN KALDO_VEN.PRODUTO P "
                       "ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_NOTA_SAIDA = :s"
                 : "SELECT I.SEQUENCIAL_ITEM_PEDIDO ORDEM, I.SEQUENCIAL_PRODUTO, "
                   "NVL(I.QUANTIDADE_PESO, I.QUANTIDADE) QUANTIDADE, I.VALOR_UNITARIO, NVL(I.DESCONTO, 0) DESCONTO, "
                   "NULL NATUREZA, ROUND(NVL(I.QUANTIDADE_PESO, I.QUANTIDADE) * I.VALOR_UNITARIO, 2) - NVL(I.DESCONTO, 0) "
                   "LIQUIDO, NULL ALIQUOTA, NULL BASE, NULL VALOR, NULL CST, 0 IPI, 0 ALIQUOTA_IPI, NULL CST_IPI, " +
                       std::string(kProduto) +
                       " FROM KALDO_VEN.ITEM_PEDIDO I JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = "
                       "I.SEQUENCIAL_PEDIDO LEFT JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                       "WHERE NS.SEQUENCIAL_NOTA_SAIDA = :s";
    // Column 1 is the item's own id. The order sets the item numbers and also which item of a tax
    // line comes last and takes the rounding difference.
    auto itens = select(c, origem + " ORDER BY 1", p);
    // An invoice without tax lines gets a list of zero entries of the same length, so `icms[k]`
    // exists in either case.
    std::vector<IcmsItem> icms = tributada ? icmsDosItens(c, nota, itens) : std::vector<IcmsItem>(itens.rows.size());
    int numero = 0;
    std::vector<std::vector<Value>> linhas;
    for (size_t k = 0; k < itens.rows.size(); ++k) {
        const auto& it = itens.rows[k];
        // `bruto` ignores the discount and feeds the state rule. `liquido` has the discount taken
        // off and serves the base reduction and the IPI base.
        double liquido = data::valueAsFloat(it[6]), bruto = centavos(data::valueAsFloat(it[2]) * data::valueAsFloat(it[3]));
        IcmsItem t = icms[k];
        std::string cst = texto(it[10]);
        std::string cfop = texto(it[5]);
        // For example, 10 units at 25.50 sold within the state give a base of 255.00 and a tax of
        // 30.60. This base is the gross value, in line with the header, which takes 12 % of
        // TOTAL_PRODUTOS.
        if (!tributada) {
            // billed without tax lines: the state rule
            t = mesmoEstado ? IcmsItem{bruto, 12, centavos(bruto * 0.12)} : IcmsItem{};
            // A tax situation recorded on the item wins over this default. The default has three
            // digits, the first being the origin of the goods.
            if (cst.empty()) cst = mesmoEstado ? "000" : "040";
        } else if (cst.empty()) {
            // With tax lines present, the ICMS the item received decides the default, not the
            // client's state.
            cst = t.valor > 0 ? "000" : "040";
        }
        // Order items arrive with a null nature and take this default: 5101 within the state, 6101
        // outside it.
        if (cfop.empty()) cfop = mesmoEstado ? "5101" : "6101";
        // Drops the origin digit: "020" becomes "20", while a two-digit code is used as it stands.
        std::string situacao = cst.size() >= 3 ? cst.substr(1, 2) : cst;
        // Works out the reduction from the billed base, as a percentage with four decimals. A net
        // value of 100.00 with a base of 61.11 gives 38.89. The conditions prevent a division by
        // zero and a negative reduction, and other tax situations give 0, which is stored as null.
        double reducao = (situacao == "20" || situacao == "70") && liquido > 0 && t.base < liquido
                             ? std::round((1 - t.base / liquido) * 1000000) / 10000
                             : 0;
        double ipi = data::valueAsFloat(it[11]);
        // A recorded code of more than two characters loses its first one, so "050" becomes "50".
        // Without a recorded code, "50" is used when there is IPI to charge and null when there is
        // none.
        Value cstIpi = !it[13].isNull() ? Value(texto(it[13]).substr(texto(it[13]).size() > 2 ? 1 : 0, 2))
                       : ipi > 0        ? Value("50")
                                        : Value();
        // Counted before the skip below, so an unregistered product leaves a gap: if the second of
        // three items is unregistered, the note has items 1 and 3.
        ++numero;
        if (it[14].isNull()) continue;   // a product not registered gives no item
        // A product whose fiscal classification yields no digits gets the fixed code written in
        // the row below.
        const std::string ncm = digitos(texto(it[17]));
        // The position of each value here is its column number in the INSERT: the first is V.C0,
        // the last V.C19. Adding or moving one means changing the V.C references and the list of
        // types as well. The origin is the first digit of a three-digit tax situation, so "100"
        // gives 1. A shorter code gives origin 0 and gets a leading zero, "40" becoming "040". IPI
        // base, rate and value are null together when no IPI is charged.
        linhas.push_back({Value(numero), it[1], it[2], it[3], it[4], Value(cfop),
                          Value(cst.size() >= 3 && cst[0] >= '0' && cst[0] <= '9' ? cst[0] - '0' : 0),
                          Value(cst.size() >= 3 ? cst : "0" + cst), reducao > 0 ? Value(reducao) : Value(),
                          Value(t.base), Value(t.aliquota), Value(t.valor), cstIpi, ipi > 0 ? Value(liquido) : Value(),
                          ipi > 0 ? it[12] : Value(), ipi > 0 ? Value(ipi) : Value(), it[15], it[16],
                          Value(ncm.empty() ? std::string("02012010") : ncm), it[18]});
    }
    // the items in as few statements as their number allows
    insereLinhas(
        c.session,
        "INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, SEQUENCIAL_PRODUTO, "
        "CODIGO_PRODUTO, DESCRICAO, NCM, CFOP, UNIDADE_MEDIDA, UNIDADE_TRIBUTAVEL, QUANTIDADE, "
        "QUANTIDADE_TRIBUTAVEL, VALOR_UNITARIO, VALOR_UNITARIO_TRIBUTAVEL, VALOR_TOTAL, VALOR_DESCONTO, "
        "ORIGEM_MERCADORIA, CST_ICMS, MODALIDADE_BC_ICMS, PERCENTUAL_REDUCAO_BC, BASE_ICMS, ALIQUOTA_ICMS, "
        "VALOR_ICMS, CST_IPI, BASE_IPI, ALIQUOTA_IPI, VALOR_IPI, CST_PIS, CST_COFINS) "
        "SELECT KALDO_NFE.SQ_ITEM_NOTA.NEXTVAL, :id, V.C0, V.C1, V.C16, V.C17, V.C18, V.C5, V.C19, V.C19, V.C2, V.C2, "
        "V.C3, V.C3, ROUND(V.C2 * V.C3, 2), V.C4, V.C6, V.C7, 3, V.C8, V.C9, V.C10, V.C11, V.C12, V.C13, V.C14, V.C15, "
        "'07', '07' FROM (%LINHAS%) V",
        {"NUMBER", "NUMBER", "NUMBER", "NUMBER", "NUMBER", "NUMBER", "NUMBER", "VARCHAR2(4000)", "NUMBER", "NUMBER",
         "NUMBER", "NUMBER", "VARCHAR2(4000)", "NUMBER", "NUMBER", "NUMBER", "VARCHAR2(4000)", "VARCHAR2(4000)",
         "VARCHAR2(4000)", "VARCHAR2(4000)"},
        linhas, params({{"id", id}}));
}

} // namespace

// Each routine reads its arguments by position, so `c.arg(n)` must follow the order of its
// parameter list. The flag after that list is true for the routines that return a value and false
// for those that just act and return an empty Value. None of them commits, so their changes belong
// to the caller's transaction.
void installPackagesEDoc(sqlite::Session& s) {
    s.addRoutine(routine("KALDO.CODIGO_UF_IBGE", {{"P_UF", ParamDir::In}}, true, [](RoutineCall& c) {
        // The table holds capital letters, so the argument must match in case too. An unknown
        // state gives null rather than an error.
        std::string r = codigoUF(texto(c.arg(0)));
        return r.empty() ? Value() : Value(r);
    }));

    // The emission form of a note with the contingency reason; the key follows the form.
    s.addRoutine(routine("KALDO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO",
                         {{"P_ID_NOTA", ParamDir::In}, {"P_FORMA_EMISSAO", ParamDir::In}, {"P_JUSTIFICATIVA", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             auto r = select(c, "SELECT CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id",
                                             params({{"id", c.arg(0)}}));
                             // Checked first, since the UPDATE below would simply match no row and
                             // the caller would not learn that the note is missing.
                             if (r.rows.empty()) sqlite::raiseApplicationError(-20101, "NF-e não encontrada.");
                             std::string chave = texto(r.rows[0][0]);
                             int forma = int(data::valueAsInteger(c.arg(1)));
                             // Position 34 holds the emission form. Changing it alters the
                             // weighted sum, so the check digit is worked out again over the first
                             // 43 characters, while number and code stay the same. A missing key,
                             // or one of another length, is not touched.
                             if (chave.size() == 44) {
                                 chave[34] = char('0' + forma % 10);
                                 chave = chave.substr(0, 43) + digitoChave(chave.substr(0, 43));
                             }
                             // Form 1 is normal emission, so the justification is cleared even if
                             // the caller passes one. The key is written back in each case, as
                             // null when there was none.
                             data::Params p = params({{"id", c.arg(0)},
                                                     {"forma", c.arg(1)},
                                                     {"just", forma == 1 ? Value() : c.arg(2)},
                                                     {"chave", chave.empty() ? Value() : Value(chave)}});
                             // The contingency date follows the form: null for 1, the current time
                             // for the others. Calling again with a contingency form therefore
                             // replaces the earlier date.
                             c.session.execute("UPDATE KALDO_NFE.NOTA_FISCAL SET FORMA_EMISSAO = :forma, "
                                               "JUSTIFICATIVA_CONTINGENCIA = :just, "
                                               "DATA_CONTINGENCIA = DECODE(:forma, 1, NULL, SYSDATE), CHAVE_ACESSO = :chave "
                                               "WHERE ID_NOTA_FISCAL = :id",
                                               p);
                             return Value();
                         }));
    // A denied note: the NF-e and its outgoing invoice.
    s.addRoutine(routine("KALDO_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE", {{"P_ID_NOTA", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             data::Params p = params({{"id", c.arg(0)}});
                             // The status letters belong to their own table: a denied note is 'G'
                             // in NOTA_FISCAL but 'R' in NOTA_SAIDA, where CANCELAR_NFE uses 'G'
                             // for an invoice sent back for reprinting.
                             c.session.execute("UPDATE KALDO_NFE.NOTA_FISCAL SET SITUACAO = 'G' WHERE ID_NOTA_FISCAL = :id", p);
                             c.session.execute("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'R' WHERE ID_NOTA_FISCAL = :id", p);
                             return Value();
                         }));
    // Freight paid by a third party needs the carrier that carries it.
    s.addRoutine(routine("KALDO_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA", {{"P_ID_NOTA", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             // The query looks for the violation itself, so no row means that the
                             // rule is met; an id that does not exist passes as well. GERAR_NFE
                             // writes freight mode 9 or 0, so mode 2 has to be set on the note
                             // after it is generated.
                             auto r = select(c,
                                             "SELECT NUMERO_DOCUMENTO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id "
                                             "AND MODALIDADE_FRETE = 2 AND TRANSP_CPF_CNPJ IS NULL",
                                             params({{"id", c.arg(0)}}));
                             if (!r.rows.empty())
                                 sqlite::raiseApplicationError(
                                     -20102, "NF-e " + texto(r.rows[0][0]) +
                                                 ": frete por conta de terceiros exige a transportadora com CNPJ/CPF.");
                             return Value();
                         }));
    // The NF-e of a billed outgoing invoice, in typing, with its items.
    s.addRoutine(routine(
        "KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE",
        {{"P_SEQUENCIAL_NOTA", ParamDir::In}, {"P_ORIGEM", ParamDir::In}, {"P_GERAR_ITENS", ParamDir::In, true, Value(1)}},
        false, [](RoutineCall& c) {
            // the invoice with what its items need: whether it has items and tax lines, whether
            // its client is of the company's state; and whether its NF-e was made before
            auto ns = select(c,
                             "SELECT NS.ID_NOTA_FISCAL, NS.CODIGO_EMPRESA, NS.DATA_EMISSAO, NS.SERIE, NS.NOTA_SAIDA, "
                             "E.UF, E.CGC, CASE WHEN EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_SAIDA_PRODUTO I "
                             "WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) THEN 1 ELSE 0 END, "
                             "CASE WHEN EXISTS (SELECT 1 FROM KALDO_FIS.TRIBUTACAO_SAIDA T "
                             "WHERE T.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) THEN 1 ELSE 0 END, "
                             "CASE WHEN C.UF = E.UF THEN 1 ELSE 0 END, "
                             "CASE WHEN EXISTS (SELECT 1 FROM KALDO_NFE.NOTA_FISCAL F WHERE F.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL) "
                             "OR EXISTS (SELECT 1 FROM KALDO_NFE.ITEM_NOTA IT WHERE IT.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL) "
                             "THEN 1 ELSE 0 END "
                             "FROM KALDO_MAT.NOTA_SAIDA NS LEFT JOIN KALDO_FIS.EMPRESA E "
                             "ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA LEFT JOIN KALDO_FIN.CLIENTE C "
                             "ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE WHERE NS.SEQUENCIAL_NOTA_SAIDA = :s",
                             params({{"s", c.arg(0)}}));
            // Company and client are joined with LEFT JOIN, so their absence does not remove the
            // row. An empty result means that the invoice itself does not exist.
            if (ns.rows.empty()) sqlite::raiseApplicationError(-20103, "Nota de saída não encontrada.");
            // A reference into `ns`, read by position to the end of the routine: 0 NF-e id, 2
            // issue date, 3 series, 4 number, 5 company state, 6 CNPJ, 7 has items, 8 has tax
            // lines, 9 same state, 10 NF-e made before.
            const auto& n = ns.rows[0];
            Value id = n[0];
            // Remembered because `id` is filled in just below, and the link back to the invoice
            // must be written only when the id is new.
            const bool daNota = !id.isNull();   // the invoice names its NF-e's id already
            if (!daNota) {
                id = select(c, "SELECT KALDO_NFE.SQ_NOTA_FISCAL.NEXTVAL FROM DUAL").rows.at(0).at(0);
            } else if (data::valueAsInteger(n[10]) == 1) {
                // Generated again: the invoice's NF-e is made anew under its id (its number is once
                // in the series); its payments, references and events stay with it.
                data::Params antiga = params({{"id", id}});
                // The old header has to go before the INSERT further down, which uses the same id
                // again.
                c.session.execute("DELETE FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", antiga);
                // When the caller asks for no items, the existing ones are kept and belong to the
                // new header, as it has the same id.
                if (data::valueAsInteger(c.arg(2)) != 0)
                    c.session.execute("DELETE FROM KALDO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id", antiga);
            }
            rtl::DateTime emissao = n[2].isNull() ? rtl::DateTime() : data::valueAsDateTime(n[2]);
            // Derived from the id alone, so generating the note again gives the same code. The
            // remainder is below 99999989 and fits in eight digits: id 1000 gives 7919000, written
            // as "07919000".
            std::string codigo = zeros(std::to_string(data::valueAsInteger(id) * 7919 % 99999989), 8);
            // Model "55" and emission form 1 are repeated as constants in the INSERT below. The
            // two places must agree, or the key would contradict its own note.
            std::string chave =
                chaveAcesso(texto(n[5]), emissao, texto(n[6]), "55", texto(n[3]), texto(n[4]), 1, codigo);
            data::Params p = params({{"id", id}, {"s", c.arg(0)}, {"o", c.arg(1)}, {"chave", Value(chave)},
                                    {"codigo", Value(codigo)}});
            // The select list must match the column list position by position. The LEFT JOINs keep
            // the row when client, load list or carrier is missing. The carrier is the invoice's
            // own, else that of the load list, and freight mode is 9 without one. The ICMS totals
            // follow the same choice as the items: the tax lines if there are any, else the state
            // rule, where products of 1000.00 within the state give a base of 1000.00 and a tax of
            // 120.00.
            c.session.execute(
                "INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, ESPECIE, SERIE, "
                "NUMERO_DOCUMENTO, NOME_DEST, DATA_EMISSAO, CODIGO_EMPRESA, TIPO_DOCUMENTO, ORIGEM, VISUALIZAR, "
                "ID_ENTIDADE_DEST, CHAVE_ACESSO, SENHA_CHAVE_ACESSO, MODELO, DATA_SAIDA_ENTRADA, DATA_CRIACAO, "
                "USUARIO_CRIACAO, CATEGORIA, SEQUENCIAL_TRANSPORTADORA, NATUREZA_OPERACAO, FINALIDADE, "
                "INDICADOR_PAGAMENTO, DEST_CPF_CNPJ, DEST_INSCRICAO_ESTADUAL, DEST_INDICADOR_IE, DEST_LOGRADOURO, "
                "DEST_NUMERO, DEST_BAIRRO, DEST_CODIGO_MUNICIPIO, DEST_MUNICIPIO, DEST_UF, DEST_CEP, DEST_FONE, "
                "DEST_EMAIL, VALOR_BASE_ICMS, VALOR_ICMS, VALOR_PRODUTOS, VALOR_FRETE, VALOR_DESCONTO, VALOR_IPI, "
                "VALOR_OUTROS, VALOR_TOTAL, MODALIDADE_FRETE, TRANSP_CPF_CNPJ, TRANSP_NOME, TRANSP_INSCRICAO_ESTADUAL, "
                "TRANSP_ENDERECO, TRANSP_MUNICIPIO, TRANSP_UF, PLACA_VEICULO, UF_VEICULO, SEQUENCIAL_ROMANEIO, "
                "QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, MARCA_VOLUMES, PESO_LIQUIDO, PESO_BRUTO, NUMERO_LACRE, "
                "INFORMACOES_COMPLEMENTARES, SEQUENCIAL_PEDIDO, CODIGO_ENTIDADE_DEST, SEQUENCIAL_NOTA, "
                "ID_MODELO_DOCUMENTO_EFD) "
                "SELECT :id, 'D', 1, NVL(NS.ESPECIE, 'NFE'), NS.SERIE, NS.NOTA_SAIDA, C.RAZAO_SOCIAL, NS.DATA_EMISSAO, NS.CODIGO_EMPRESA, "
                "1, :o, 1, C.ID_ENTIDADE, :chave, :codigo, '55', NS.DATA_SAIDA, SYSDATE, USER, "
                "NS.SEQUENCIAL_CATEGORIA_PEDIDO, NVL(NS.SEQUENCIAL_TRANSPORTADORA, R.SEQUENCIAL_TRANSPORTADORA), "
                "CASE WHEN C.UF = E.UF THEN 'VENDA DE PRODUCAO DO ESTABELECIMENTO' "
                "ELSE 'VENDA DE PRODUCAO DO ESTABELECIMENTO FORA DO ESTADO' END, 1, 1, C.CGC, C.INSCRICAO_ESTADUAL, "
                "CASE WHEN C.INSCRICAO_ESTADUAL IS NULL THEN 9 ELSE 1 END, C.ENDERECO, C.NUMERO, C.BAIRRO, "
                "(SELECT MAX(CI.CODIGO_IBGE) FROM KALDO_FIN.CIDADE CI WHERE UPPER(CI.DESCRICAO) = UPPER(C.CIDADE) "
                "AND CI.UF = C.UF), C.CIDADE, C.UF, C.CEP, C.FONE, C.E_MAIL, "
                // the ICMS the invoice was billed with (its tax lines); without any line, the state rule
                "CASE WHEN EXISTS (SELECT 1 FROM KALDO_FIS.TRIBUTACAO_SAIDA TS WHERE TS.SEQUENCIAL_NOTA_SAIDA = "
                "NS.SEQUENCIAL_NOTA_SAIDA) THEN (SELECT NVL(SUM(TS.BASE_CALCULO), 0) FROM KALDO_FIS.TRIBUTACAO_SAIDA TS "
                "WHERE TS.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 1 AND TS.ALIQUOTA > 0) "
                "WHEN C.UF = E.UF THEN NVL(NS.TOTAL_PRODUTOS, 0) ELSE 0 END, "
                "CASE WHEN EXISTS (SELECT 1 FROM KALDO_FIS.TRIBUTACAO_SAIDA TS WHERE TS.SEQUENCIAL_NOTA_SAIDA = "
                "NS.SEQUENCIAL_NOTA_SAIDA) THEN (SELECT NVL(SUM(TS.IMPOSTO_DEBITADO), 0) FROM KALDO_FIS.TRIBUTACAO_SAIDA TS "
                "WHERE TS.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 1) "
                "WHEN C.UF = E.UF THEN ROUND(NVL(NS.TOTAL_PRODUTOS, 0) * 0.12, 2) ELSE 0 END, "
                "NS.TOTAL_PRODUTOS, NS.FRETE, NS.DESCONTO, NS.VALOR_IPI, NS.DESPESAS_ACESSORIAS, NS.VALOR_TOTAL, "
                "CASE WHEN NVL(NS.SEQUENCIAL_TRANSPORTADORA, R.SEQUENCIAL_TRANSPORTADORA) IS NULL THEN 9 ELSE 0 END, "
                "T.CGC, T.RAZAO_SOCIAL, T.INSCRICAO_ESTADUAL, T.ENDERECO, T.CIDADE, T.UF, "
                "NVL(NS.PLACA_VEICULO, R.PLACA_VEICULO), R.UF_PLACA, NS.SEQUENCIAL_ROMANEIO, NS.QUANTIDADE_VOLUMES, "
                "NS.ESPECIE_VOLUMES, NS.MARCA, NS.PESO_LIQUIDO, NS.PESO_BRUTO, R.NUMERO_LACRE, "
                "NS.OBSERVACOES_ADICIONAIS, NS.SEQUENCIAL_PEDIDO, "
                "(SELECT EN.CODIGO_ENTIDADE FROM KALDO_VEN.ENTIDADE EN WHERE EN.ID_ENTIDADE = C.ID_ENTIDADE), "
                "NS.SEQUENCIAL_NOTA_SAIDA, (SELECT MAX(MD.ID_MODELO_DOCUMENTO_EFD) FROM KALDO_FIS.MODELO_DOCUMENTO_EFD MD "
                "WHERE MD.CODIGO_MODELO = '55') "
                "FROM KALDO_MAT.NOTA_SAIDA NS LEFT JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA "
                "LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
                "LEFT JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
                "LEFT JOIN KALDO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
                "NVL(NS.SEQUENCIAL_TRANSPORTADORA, R.SEQUENCIAL_TRANSPORTADORA) "
                "WHERE NS.SEQUENCIAL_NOTA_SAIDA = :s",
                p);
            // A newly drawn id is recorded on the invoice, so the next call for it takes the
            // branch that replaces the note instead of creating a second one.
            if (!daNota)
                c.session.execute("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = :id WHERE SEQUENCIAL_NOTA_SAIDA = :s", p);
            if (data::valueAsInteger(c.arg(2)) == 0) return Value();
            // The tax flag covers lines of any tax type, while icmsDosItens reads type 1. An
            // invoice with lines of other taxes alone therefore gives its items no ICMS from a
            // line, and the state rule is not applied either.
            gerarItensNFe(c, id, c.arg(0), data::valueAsInteger(n[7]) == 1, data::valueAsInteger(n[8]) == 1,
                          data::valueAsInteger(n[9]) == 1);
            return Value();
        }));

    // From when a technical note is in force (the company's own row first); null when never.
    s.addRoutine(routine("KALDO_PDV.DATAVIGENCIANOTATECNICA",
                         {{"CODTECNICO", ParamDir::In},
                          {"EMPRESA", ParamDir::In},
                          {"MODELO_DOCUMENTO", ParamDir::In},
                          {"VERSAO", ParamDir::In},
                          {"AMBIENTE", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             // A null model, version or environment in the table fits any
                             // requested one. The arguments for these three must not be null,
                             // since a comparison with null matches no row. For the company's own
                             // row to come before the general one, nulls have to sort last in
                             // descending order.
                             auto r = select(c,
                                             "SELECT DATA_VIGENCIA FROM KALDO_PDV.NOTA_TECNICA WHERE CODIGO_TECNICO = :n "
                                             "AND (CODIGO_EMPRESA = :e OR CODIGO_EMPRESA IS NULL) "
                                             "AND NVL(MODELO_DOCUMENTO, :m) = :m AND NVL(VERSAO, :v) = :v "
                                             "AND NVL(AMBIENTE, :a) = :a ORDER BY CODIGO_EMPRESA DESC",
                                             params({{"n", c.arg(0)}, {"e", c.arg(1)}, {"m", c.arg(2)}, {"v", c.arg(3)},
                                                    {"a", c.arg(4)}}));
                             // Takes the first row alone; the sort has already put the preferred
                             // one there.
                             return r.rows.empty() ? Value() : r.rows[0][0];
                         }));
    // What was received of a title: its value once it is settled.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_TODOS", {{"P_SEQUENCIAL_TITULO_RECEBER", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             // The settlement date decides, not an amount paid: a title of 500.00
                             // counts as 0 until it has a date and as 500.00 afterwards.
                             auto r = select(c,
                                             "SELECT CASE WHEN DATA_BAIXA IS NULL THEN 0 ELSE NVL(VALOR, 0) END "
                                             "FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                                             params({{"t", c.arg(0)}}));
                             // A title that does not exist counts as nothing received, so callers
                             // can add up the result without a null check.
                             return r.rows.empty() ? Value(0) : r.rows[0][0];
                         }));
    // The state of a plate as the load lists record it.
    s.addRoutine(routine("KALDO_FRO.PKG_EQUIPAMENTO.UF_PLACA", {{"P_PLACA", ParamDir::In}}, true, [](RoutineCall& c) {
        // Hyphens are removed from the stored plates but not from the argument, so "ABC1234" finds
        // "ABC-1234", while an argument with a hyphen finds nothing. All three plate columns are
        // searched. If the load lists disagree on the state, MAX picks the alphabetically last
        // one.
        auto r = select(c,
                        "SELECT MAX(UF) FROM (SELECT UF_PLACA_CARRETA2 UF FROM KALDO_VEN.ROMANEIO WHERE "
                        "REPLACE(PLACA_CARRETA2, '-', '') = :p UNION ALL SELECT UF_PLACA_CARRETA FROM KALDO_VEN.ROMANEIO "
                        "WHERE REPLACE(PLACA_CARRETA, '-', '') = :p UNION ALL SELECT UF_PLACA FROM KALDO_VEN.ROMANEIO "
                        "WHERE REPLACE(PLACA_VEICULO, '-', '') = :p)",
                        params({{"p", c.arg(0)}}));
        // An aggregate returns one row even when nothing matches, so an unknown plate gives null
        // through the column itself.
        return r.rows.empty() ? Value() : r.rows[0][0];
    }));
}

} // namespace standin
