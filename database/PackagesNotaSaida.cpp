// Outgoing invoices of the billing run: KALDO_VEN.PKG_NOTA_SAIDA (billing a load list, early
// billing against an advance invoice, the carcass traders' invoices), the billing-date
// control of KALDO_MAT.PKG_NOTA_SAIDA, and the small functions the run's blocks use.
//
// An invoice gets its number from the counter KALDO_MAT.NUMERACAO_NOTA_SAIDA (Numeracao.h): the
// row stays locked by the billing transaction until it ends, so two sessions never get the
// same number and a rolled-back billing gives its numbers back. A billing therefore writes its
// invoices, NF-e and titles first and numbers them last, all of a series at once, so that the
// counter is held only from then to the commit and other clerks' billings run meanwhile.
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "database/NotaSaida.h"
#include "database/Numeracao.h"
#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using rtl::DateTime;
using sqlite::RoutineCall;

std::string texto(const Value& v) { return data::valueAsString(v); }
double numero(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }
double centavos(double v) { return std::round(v * 100) / 100; }
std::string data(DateTime d) { return rtl::formatDateTime("dd/mm/yyyy", d); }

struct ItemNota {
    Value produto, itemPedido;
    std::string tipoUnidade;
    double quantidade = 0, peso = 0, pesoBruto = 0, unitario = 0, desconto = 0;
};

struct NotaNova {
    Value empresa, romaneio, pedido, cliente, categoria, transportadora, placa, especieCobranca, condicao,
        representante, tipoFrete;
    DateTime saida;
    double frete = 0;
    std::vector<ItemNota> itens;
    // The client's state when the order's query read the client with it (a client not
    // registered: `clienteLido` with `clienteCadastrado` false).
    bool clienteLido = false, clienteCadastrado = false;
    std::string ufCliente;
};

// What a billing reads once for all its invoices: the series and kind of each order category
// of the company (with the company's state), the days of each payment condition, and the
// bank, fine and interest of each charging species (tables of a few rows).
struct Lidos {
    struct Documento {
        std::string serie, especie, ufEmpresa;
    };
    std::map<std::pair<std::string, std::string>, Documento> documentos;   // company, category
    std::map<std::string, std::vector<int>> parcelas;                      // payment condition
    std::map<std::string, std::vector<Value>> especies;                    // charging species
    // the ICMS rules by category and client's state: the products read, the rule of each
    struct Regras {
        std::set<std::string> lidos;
        std::map<std::string, std::vector<Value>> porProduto;
    };
    std::map<std::pair<std::string, std::string>, Regras> regras;
};

std::string chave(const Value& v) { return v.isNull() ? std::string("\x01") : texto(v); }

// The ICMS rule of products (product group, order category, client's state region): the first
// rule of each product, read once per category and state for the products not read yet, a run
// of them by each statement; a product not registered has none.
const std::map<std::string, std::vector<Value>>& regrasIcms(sqlite::Session& s, Lidos& lidos, const Value& categoria,
                                                            const std::string& uf, const std::vector<Value>& produtos) {
    Lidos::Regras& r = lidos.regras[{chave(categoria), uf}];
    std::vector<Value> faltam;
    for (const Value& p : produtos)
        if (r.lidos.insert(chave(p)).second) faltam.push_back(p);
    for (size_t feitos = 0; size_t n : lotes(faltam.size())) {
        data::Params pr = params({{"cat", categoria}, {"uf", Value(uf)}});
        std::string lista;
        for (size_t k = 0; k < n; ++k) {
            const std::string nome = "p" + std::to_string(k);
            lista += (k ? ", :" : ":") + nome;
            pr[nome].value = faltam[feitos + k];
        }
        data::ResultSet rs;
        s.execute("SELECT PR.SEQUENCIAL_PRODUTO, IG.ALIQUOTA, IG.CODIGO_SITUACAO_TRIBUTARIA, IG.CODIGO_NATUREZA_OPERACAO, "
                  "PR.ALIQUOTA_IPI, PR.CODIGO_UNIDADE_MEDIDA FROM KALDO_VEN.PRODUTO PR "
                  "LEFT JOIN KALDO_VEN.ITEM_GRUPO_ICMS IG ON IG.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS "
                  " AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = :cat "
                  " AND IG.DESTINO = (SELECT ES.CODIGO_REGIAO_UF FROM KALDO_MAT.ESTADO ES WHERE ES.UF = :uf) "
                  "WHERE PR.SEQUENCIAL_PRODUTO IN (" + lista + ")",
                  pr, &rs);
        for (auto& linha : rs.rows)
            r.porProduto.emplace(chave(linha[0]), std::vector<Value>(linha.begin() + 1, linha.end()));
        feitos += n;
    }
    return r.porProduto;
}

// The columns of an invoice's header, in this order, that both the billing of a list and
// the traders' invoices select.
const char* kCabecalho =
    "R.CODIGO_EMPRESA, R.SEQUENCIAL_TRANSPORTADORA, R.PLACA_VEICULO, P.SEQUENCIAL_PEDIDO, %CLIENTE%, "
    "P.SEQUENCIAL_CATEGORIA_PEDIDO, %ESPECIE%, P.SEQUENCIAL_CONDICAO_PAGAMENTO, P.CODIGO_REPRESENTANTE, P.TIPO_FRETE, "
    "CASE WHEN NVL(P.COBRAR_FRETE_VENDA, 0) = 1 THEN NVL(P.VALOR_FRETE, 0) ELSE 0 END";

std::string cabecalho(const std::string& cliente, const std::string& especie) {
    std::string c = kCabecalho;
    c.replace(c.find("%CLIENTE%"), 9, cliente);
    c.replace(c.find("%ESPECIE%"), 9, especie);
    return c;
}

// 1 when the order's goods are distributed rather than invoiced to its client: a meat
// plant's load list pooled for distribution, or a carcass trader's own order (client = the
// agent's entity, agent's commission of composition 'R').
const char* kDistribuido =
    "CASE WHEN UPPER(EM.RAMO_ATIVIDADE) IN ('FRIG', 'SOAP') AND (NVL(R.DISTRIBUIR, ' ') = 'C' OR EXISTS ("
    "SELECT 1 FROM KALDO_FIN.REPRESENTANTE RP JOIN KALDO_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = RP.ID_TIPO_COMISSAO "
    "JOIN KALDO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = RP.ID_ENTIDADE "
    "WHERE RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
    "AND TC.COMPOSICAO = 'R')) THEN 1 ELSE 0 END";

NotaNova notaNova(const std::vector<Value>& r, const Value& romaneio, DateTime saida) {
    NotaNova n;
    n.empresa = r[0];
    n.transportadora = r[1];
    n.placa = r[2];
    n.pedido = r[3];
    n.cliente = r[4];
    n.categoria = r[5];
    n.especieCobranca = r[6];
    n.condicao = r[7];
    n.representante = r[8];
    n.tipoFrete = r[9];
    n.frete = numero(r[10]);
    n.romaneio = romaneio;
    n.saida = saida;
    return n;
}

// An invoice written without its number yet: numbered when the billing's work is done.
struct NotaSemNumero {
    long long seqNota = 0, idNfe = 0;
    Value empresa;
    std::string serie, chave;   // the NF-e's access key, made without the number
};

// Writes the invoice with its electronic document, items, tax lines and receivable titles,
// without its number, which `numera` gives it; returns what it numbers.
NotaSemNumero gravaNota(sqlite::Session& s, const NotaNova& n, Lidos& lidos) {
    std::string ufCliente = n.ufCliente;
    bool cadastrado = n.clienteCadastrado;
    if (!n.clienteLido) {
        auto cli = select(s, "SELECT C.UF FROM KALDO_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :c", {{"c", n.cliente}});
        cadastrado = !cli.rows.empty();
        if (cadastrado) ufCliente = texto(cli.rows[0][0]);
    }
    if (!cadastrado)
        sqlite::raiseApplicationError(-20004, "O cliente " + texto(n.cliente) + " do pedido " + texto(n.pedido) +
                                                  " (romaneio " + texto(n.romaneio) + ") não está cadastrado.");
    auto achado = lidos.documentos.find({chave(n.empresa), chave(n.categoria)});
    if (achado == lidos.documentos.end()) {
        auto doc = select(s, "SELECT NVL(MAX(CP.SERIE), MAX(PA.SERIE)), NVL(MAX(CP.ESPECIE), MAX(PA.ESPECIE)), MAX(E.UF) "
                             "FROM KALDO_FIS.EMPRESA E "
                             "LEFT JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
                             "LEFT JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = :cat "
                             "WHERE E.CODIGO_EMPRESA = :e",
                          {{"e", n.empresa}, {"cat", n.categoria}});
        Lidos::Documento d;
        d.serie = doc.rows.empty() || doc.rows[0][0].isNull() ? "1" : texto(doc.rows[0][0]);
        d.especie = doc.rows.empty() || doc.rows[0][1].isNull() ? "NFE" : texto(doc.rows[0][1]);
        d.ufEmpresa = doc.rows.empty() ? "" : texto(doc.rows[0][2]);
        achado = lidos.documentos.emplace(std::make_pair(chave(n.empresa), chave(n.categoria)), d).first;
    }
    const std::string serie = achado->second.serie, especie = achado->second.especie;
    const std::string& ufEmpresa = achado->second.ufEmpresa;
    std::string naturezaPadrao = ufEmpresa.empty() || ufEmpresa == ufCliente ? "5101" : "6101";

    // the invoice's and its NF-e's keys in one statement
    const auto chaves = select(s, "SELECT KALDO_MAT.SQ_NOTA_SAIDA.NEXTVAL, KALDO_NFE.SQ_NOTA_FISCAL.NEXTVAL FROM DUAL");
    const long long seqNota = data::valueAsInteger(chaves.rows.at(0).at(0));
    const long long idNfe = data::valueAsInteger(chaves.rows.at(0).at(1));

    // The ICMS rule of the items' products.
    std::vector<Value> daNota;
    for (const ItemNota& i : n.itens) daNota.push_back(i.produto);
    const auto& regras = regrasIcms(s, lidos, n.categoria, ufCliente, daNota);

    // Items and their ICMS rule.
    struct Imposto { double base = 0, valor = 0; };
    std::map<std::pair<std::string, double>, Imposto> icms;   // nature, rate
    std::map<double, Imposto> ipi;                             // rate
    double produtos = 0, totalIpi = 0, pesoLiquido = 0, pesoBruto = 0, volumes = 0;
    std::vector<std::vector<Value>> linhas;
    for (const ItemNota& i : n.itens) {
        auto regra = regras.find(chave(i.produto));
        if (regra == regras.end())
            sqlite::raiseApplicationError(-20005, "O produto " + texto(i.produto) + " do pedido " + texto(n.pedido) +
                                                      " (romaneio " + texto(n.romaneio) + ") não está cadastrado.");
        const auto& rg = regra->second;
        double aliquota = numero(rg[0]), aliquotaIpi = numero(rg[3]);
        std::string cst = rg[1].isNull() ? "000" : texto(rg[1]);
        std::string natureza = rg[2].isNull() ? naturezaPadrao : texto(rg[2]);
        double total = centavos(i.quantidade * i.unitario) - i.desconto;
        double valorIpi = centavos(total * aliquotaIpi / 100);
        auto& l = icms[{natureza, aliquota}];
        const double valorIcms = centavos(total * aliquota / 100);
        l.base += total;
        l.valor += valorIcms;
        if (aliquotaIpi > 0) {
            ipi[aliquotaIpi].base += total;
            ipi[aliquotaIpi].valor += valorIpi;
        }
        produtos += total;
        totalIpi += valorIpi;
        pesoLiquido += i.peso;
        pesoBruto += i.pesoBruto;
        volumes += i.tipoUnidade == "U" ? i.quantidade : 0;
        linhas.push_back({i.produto, i.quantidade, i.unitario, Value(i.tipoUnidade), i.desconto, i.peso, Value(cst),
                          Value(natureza), valorIpi, rg[4], aliquotaIpi, aliquota,
                          aliquota > 0 ? centavos(total) : 0.0, valorIcms});
    }
    // the items in as few statements as their number allows, in their order
    insereLinhas(s,
                 "INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA, "
                 "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, DESCONTO, PESO, "
                 "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO, VALOR_IPI, CODIGO_UNIDADE_MEDIDA, ALIQUOTA_IPI, "
                 "ALIQUOTA_ICMS, BASE_ICMS, VALOR_ICMS) "
                 "SELECT KALDO_VEN.SQ_ITEM_SAIDA_PRODUTO.NEXTVAL, :n, V.C0, V.C1, V.C2, V.C3, V.C4, V.C5, V.C6, V.C7, "
                 "V.C8, V.C9, V.C10, V.C11, V.C12, V.C13 FROM (%LINHAS%) V",
                 {"NUMBER", "NUMBER", "NUMBER", "VARCHAR2(4000)", "NUMBER", "NUMBER", "VARCHAR2(4000)", "NUMBER", "NUMBER",
                  "VARCHAR2(4000)", "NUMBER", "NUMBER", "NUMBER", "NUMBER"},
                 linhas, params({{"n", seqNota}}));
    for (const auto& [chave, l] : icms)
        exec(s, "INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, "
                "CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES (:n, 1, :nat, :b, :a, :v)",
             {{"n", seqNota}, {"nat", chave.first}, {"b", centavos(l.base)}, {"a", chave.second}, {"v", centavos(l.valor)}});
    for (const auto& [aliquota, l] : ipi)
        exec(s, "INSERT INTO KALDO_FIS.TRIBUTACAO_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_TIPO_IMPOSTO, "
                "BASE_CALCULO, ALIQUOTA, IMPOSTO_DEBITADO) VALUES (:n, 2, :b, :a, :v)",
             {{"n", seqNota}, {"b", centavos(l.base)}, {"a", aliquota}, {"v", centavos(l.valor)}});

    double valorTotal = centavos(produtos + totalIpi + n.frete);
    exec(s, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
            "ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, VALOR_TOTAL, VALOR_IPI, QUANTIDADE_VOLUMES, "
            "SITUACAO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, PESO_LIQUIDO, CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, "
            "TIPO_FRETE, FRETE, SEQUENCIAL_CATEGORIA_PEDIDO, ORIGEM, ID_NOTA_FISCAL, PLACA_VEICULO, UF) "
            "VALUES (:n, :ped, :e, :esp, :serie, :saida, SYSDATE, :prod, :total, :ipi, :vol, 'G', :rom, :pb, :pl, "
            ":cli, :transp, :tf, :frete, :cat, 'A', :id, :placa, :uf)",
         {{"n", seqNota},         {"ped", n.pedido},   {"e", n.empresa},
          {"esp", especie},       {"serie", serie},     {"saida", n.saida},  {"prod", centavos(produtos)},
          {"total", valorTotal},  {"ipi", centavos(totalIpi)}, {"vol", volumes}, {"rom", n.romaneio},
          {"pb", pesoBruto},      {"pl", pesoLiquido},  {"cli", n.cliente},  {"transp", n.transportadora},
          {"tf", n.tipoFrete},    {"frete", n.frete},   {"cat", n.categoria}, {"id", idNfe},
          {"placa", n.placa},     {"uf", Value(ufCliente)}});
    // Its NF-e in typing, with the items, under the id taken above.
    exec(s, "BEGIN KALDO_NFE.PKG_NOTA_FISCAL.GERAR_NFE(:n, 'A', 1); END;", {{"n", seqNota}});
    NotaSemNumero semNumero{seqNota, idNfe, n.empresa, serie, {}};

    // Receivable titles by the instalments of the payment condition (one at sight without one),
    // numbered after the invoice ("<invoice>-<instalment>") and tied to its order by `numera`.
    if (valorTotal <= 0) return semNumero;
    auto condicao = lidos.parcelas.find(chave(n.condicao));
    if (condicao == lidos.parcelas.end()) {
        std::vector<int> d;
        for (const auto& r : select(s, "SELECT QUANTIDADE_DIAS FROM KALDO_VEN.PARCELA_CONDICAO "
                                       "WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :c ORDER BY QUANTIDADE_DIAS",
                                    {{"c", n.condicao}})
                                .rows)
            d.push_back(int(numero(r[0])));
        if (d.empty()) d.push_back(0);
        condicao = lidos.parcelas.emplace(chave(n.condicao), d).first;
    }
    const std::vector<int>& dias = condicao->second;
    auto daEspecie = lidos.especies.find(chave(n.especieCobranca));
    if (daEspecie == lidos.especies.end()) {
        auto r = select(s, "SELECT CODIGO_BANCO, MULTA, MORA, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPENHO "
                           "FROM KALDO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :esp",
                        {{"esp", n.especieCobranca}});
        daEspecie = lidos.especies.emplace(chave(n.especieCobranca), r.rows.empty() ? std::vector<Value>(5) : r.rows[0]).first;
    }
    const std::vector<Value>& cobranca = daEspecie->second;
    double parcela = std::floor(valorTotal * 100 / double(dias.size())) / 100, resto = valorTotal;
    for (size_t k = 0; k < dias.size(); ++k) {
        double valor = k + 1 == dias.size() ? centavos(resto) : parcela;
        resto -= valor;
        DateTime vencimento = n.saida.addDays(dias[k]);
        // Bank, fine and interest of the charging species; company of the invoice.
        exec(s, "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, "
                "DATA_VENCIMENTO_ORIGINAL, VALOR, ID_ESPECIE_COBRANCA, SITUACAO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
                "DATA_EMISSAO, SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, EMPRESA_LOCAL, PARCELA, CODIGO_BANCO, MULTA, "
                "MORA_DIARIA, CODIGO_EMPRESA_LOCAL, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPENHO, ORIGEM, MANUAL, "
                "CODIGO_INDICE) VALUES (KALDO_FIN.SQ_TITULO_RECEBER.NEXTVAL, NULL, :v, :v, :valor, :esp, 'A', :cli, :rep, :emi, :n, :e, :e, :parcela, "
                ":banco, :multa, :mora, :e, :especie_titulo, :empenho, 'F', 0, 1)",
             {{"banco", cobranca[0]},
              {"multa", cobranca[1]},
              {"mora", cobranca[2]},
              {"especie_titulo", cobranca[3]},
              {"empenho", cobranca[4]},
              {"e", n.empresa},
              {"parcela", static_cast<long long>(k + 1)},
              {"v", vencimento},
              {"valor", valor},
              {"esp", n.especieCobranca},
              {"cli", n.cliente},
              {"rep", n.representante},
              {"emi", n.saida},
              {"n", seqNota}});
    }
    return semNumero;
}

// Numbers the invoices written, in the order they were written: the numbers of each company's
// series taken at once from its counter (held from now until the billing's transaction ends)
// and written into the invoices, their NF-e (number and access key) and their titles, a run of
// invoices by each statement. Before it, the titles are tied to their invoice's order and the
// access keys made without the number are read.
void numera(sqlite::Session& s, std::vector<NotaSemNumero>& notas) {
    for (size_t feitas = 0; size_t n : lotes(notas.size())) {
        data::Params p;
        std::string ids, seqs;
        for (size_t k = 0; k < n; ++k) {
            const std::string nome = "I" + std::to_string(k), seq = "S" + std::to_string(k);
            ids += (k ? ", :" : ":") + nome;
            seqs += (k ? ", :" : ":") + seq;
            p[nome].value = Value(notas[feitas + k].idNfe);
            p[seq].value = Value(notas[feitas + k].seqNota);
        }
        s.execute("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
                  "SEQUENCIAL_TITULO_RECEBER, TITULO_ADIANTAMENTO) SELECT NS.SEQUENCIAL_PEDIDO, T.SEQUENCIAL_NOTA_SAIDA, "
                  "T.SEQUENCIAL_TITULO_RECEBER, 0 FROM KALDO_FIN.TITULO_RECEBER T JOIN KALDO_MAT.NOTA_SAIDA NS "
                  "ON NS.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA WHERE T.SEQUENCIAL_NOTA_SAIDA IN (" + seqs + ")",
                  p);
        std::map<long long, std::string> chaves;
        data::ResultSet lidas;
        s.execute("SELECT ID_NOTA_FISCAL, CHAVE_ACESSO FROM KALDO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (" + ids + ")", p,
                  &lidas);
        for (const auto& r : lidas.rows)
            chaves[data::valueAsInteger(r[0])] = r[1].isNull() ? std::string() : texto(r[1]);
        for (size_t k = 0; k < n; ++k) notas[feitas + k].chave = chaves[notas[feitas + k].idNfe];
        feitas += n;
    }
    std::vector<bool> feita(notas.size());
    for (size_t i = 0; i < notas.size(); ++i) {
        if (feita[i]) continue;
        std::vector<size_t> daSerie;
        for (size_t j = i; j < notas.size(); ++j)
            if (!feita[j] && notas[j].serie == notas[i].serie && notas[j].empresa == notas[i].empresa) {
                daSerie.push_back(j);
                feita[j] = true;
            }
        long long numero = proximoNumero(s, kNumeracaoNotaSaida, {notas[i].empresa, Value(notas[i].serie)},
                                         int(daSerie.size())) - (long long)daSerie.size();
        for (size_t feitas = 0; size_t n : lotes(daSerie.size())) {
            // CASE <key> WHEN :K0 THEN :N0 ... END and the keys' list, for each kind of key
            data::Params p;
            std::string numeroNota, numeroNfe, chaveNfe, notasLista, nfeLista;
            for (size_t k = 0; k < n; ++k) {
                const NotaSemNumero& nota = notas[daSerie[feitas + k]];
                const std::string i = std::to_string(k), num = k ? ":N" + i : "CAST(:N" + i + " AS NUMBER)";
                p["K" + i].value = Value(nota.seqNota);
                p["F" + i].value = Value(nota.idNfe);
                p["N" + i].value = Value(++numero);
                p["C" + i].value = Value(chaveComNumero(nota.chave, std::to_string(numero)));
                numeroNota += " WHEN :K" + i + " THEN " + num;
                numeroNfe += " WHEN :F" + i + " THEN " + num;
                chaveNfe += " WHEN :F" + i + " THEN " + (k ? ":C" + i : "CAST(:C" + i + " AS VARCHAR2(4000))");
                notasLista += (k ? ", :K" : ":K") + i;
                nfeLista += (k ? ", :F" : ":F") + i;
            }
            s.execute("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = CASE SEQUENCIAL_NOTA_SAIDA" + numeroNota +
                        " END WHERE SEQUENCIAL_NOTA_SAIDA IN (" + notasLista + ")",
                 p);
            s.execute("UPDATE KALDO_NFE.NOTA_FISCAL SET NUMERO_DOCUMENTO = CASE ID_NOTA_FISCAL" + numeroNfe +
                        " END, CHAVE_ACESSO = CASE ID_NOTA_FISCAL" + chaveNfe + " END WHERE ID_NOTA_FISCAL IN (" + nfeLista +
                        ")",
                 p);
            s.execute("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO = TO_CHAR(CASE SEQUENCIAL_NOTA_SAIDA" + numeroNota +
                        " END) || '-' || TO_CHAR(PARCELA) WHERE SEQUENCIAL_NOTA_SAIDA IN (" + notasLista + ")",
                 p);
            feitas += n;
        }
    }
}

// The orders first, a run of them by each statement: each is billed once, also when another
// workstation bills the list at the same time (its lock waits for this one's, in the orders'
// order, and then finds them billed). `pedidos`: the rows of the billing's orders (column 3).
void faturaPedidos(sqlite::Session& s, const std::vector<std::vector<Value>>& pedidos, const Value& romaneio,
                   DateTime saida) {
    for (size_t feitos = 0; size_t n : lotes(pedidos.size())) {
        data::Params p;
        std::string lista;
        for (size_t k = 0; k < n; ++k) {
            const std::string nome = "P" + std::to_string(k);
            lista += (k ? ", :" : ":") + nome;
            p[nome].value = pedidos[feitos + k].at(3);
        }
        data::ResultSet r;
        s.execute("SELECT SEQUENCIAL_PEDIDO, SITUACAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (" + lista +
                      ") ORDER BY SEQUENCIAL_PEDIDO FOR UPDATE",
                  p, &r);
        std::map<std::string, std::string> situacao;
        for (const auto& linha : r.rows) situacao[chave(linha[0])] = linha[1].isNull() ? std::string() : texto(linha[1]);
        for (size_t k = 0; k < n; ++k) {
            const Value& pedido = pedidos[feitos + k].at(3);
            if (situacao[chave(pedido)] != "A")
                sqlite::raiseApplicationError(-20006, "O pedido " + texto(pedido) + " (romaneio " + texto(romaneio) +
                                                          ") foi faturado ou alterado por outra estação de trabalho: o "
                                                          "romaneio não foi faturado.");
        }
        p["d"].value = Value(saida);
        s.execute("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F', DATA_FATURAMENTO = :d WHERE SEQUENCIAL_PEDIDO IN (" + lista +
                      ")",
                  p);
        feitos += n;
    }
}

// The billing date of a call: the date given, else today's.
DateTime dataFaturamento(RoutineCall& c, const Value& v) {
    return (v.isNull() ? c.session.sysdate() : data::valueAsDateTime(v)).dateOnly();
}

// A database error of a routine named after the load list it was working on; the
// routine's own application errors go through as they are, and rows another workstation
// holds (or a deadlock with it) keep their code, which callers try again on.
template <class F> void naRotina(const Value& romaneio, F&& f) {
    try {
        f();
    } catch (const data::DatabaseError& e) {
        if (e.number() >= 20000 && e.number() <= 20999) throw;
        const std::string contexto = "Erro ao faturar o romaneio " + texto(romaneio) + ": ";
        if (e.code() == "ORA-00054" || e.code() == "ORA-00060") {
            const std::string m = e.what();
            throw data::DatabaseError(e.code(), contexto + m.substr(m.find(": ") + 2), e.statement());
        }
        sqlite::raiseApplicationError(-20000, contexto + e.what());
    }
}

Value faturamento(RoutineCall& c) {
    sqlite::Session& s = c.session;
    Value romaneio = c.arg(0);
    naRotina(romaneio, [&] {
        auto rom = select(s, "SELECT R.CODIGO_EMPRESA, NVL(PA.ATIVAR_CONTROLE_DT_FATURAMENTO, 0) "
                             "FROM KALDO_VEN.ROMANEIO R "
                             "LEFT JOIN KALDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
                             "WHERE R.SEQUENCIAL_ROMANEIO = :r",
                          {{"r", romaneio}});
        if (rom.rows.empty()) sqlite::raiseApplicationError(-20001, "Romaneio " + texto(romaneio) + " não encontrado.");
        const auto& r = rom.rows[0];
        DateTime saida = dataFaturamento(c, c.arg(1));
        if (numero(r[1]) == 1 &&
            first(select(s, "SELECT MAX(SITUACAO) FROM KALDO_FIS.CONTROLE_DATA_FATURAMENTO "
                            "WHERE CODIGO_EMPRESA = :e AND TRUNC(DATA_FATURAMENTO) = :d",
                         {{"e", r[0]}, {"d", saida}})) != Value("A"))
            sqlite::raiseApplicationError(-20002, "A data de faturamento " + data(saida) +
                                                      " não está aberta: o romaneio " + texto(romaneio) +
                                                      " não foi faturado.");
        // The orders with their client's state (the client's code again: null when it is not
        // registered), and the items to bill of all of them, read at once.
        auto pedidos = select(s,
            "SELECT " + cabecalho("P.CODIGO_CLIENTE", "P.ID_ESPECIE_COBRANCA") + ", " + kDistribuido +
            ", C.CODIGO_CLIENTE, C.UF FROM KALDO_VEN.PEDIDO P JOIN KALDO_VEN.ROMANEIO R "
            "ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
            "LEFT JOIN KALDO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = R.CODIGO_EMPRESA "
            "LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
            "WHERE P.SEQUENCIAL_ROMANEIO = :r AND P.SITUACAO = 'A' "
            "AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
            "AND I.QUANTIDADE_FATURAR > 0 AND NVL(I.CANCELADO, 0) = 0) "
            "ORDER BY P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO",
            {{"r", romaneio}});
        if (pedidos.rows.empty())
            sqlite::raiseApplicationError(-20003, "O romaneio " + texto(romaneio) +
                                                      " não possui pedidos aprovados com itens a faturar.");
        // Weighed items bill their net weight; items sold by unit, their quantity.
        std::map<std::string, std::vector<ItemNota>> itens;   // by order
        for (const auto& i : select(s,
                 "SELECT I.SEQUENCIAL_PEDIDO, I.SEQUENCIAL_PRODUTO, I.SEQUENCIAL_ITEM_PEDIDO, NVL(I.TIPO_UNIDADE_MEDIDA, 'K'), "
                 "I.QUANTIDADE_FATURAR, NVL(I.QUANTIDADE_PESO, 0), I.QUANTIDADE_PESO_BRUTO, NVL(I.VALOR_UNITARIO, 0), "
                 "NVL(I.DESCONTO, 0) FROM KALDO_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO IN (SELECT P.SEQUENCIAL_PEDIDO "
                 "FROM KALDO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = :r AND P.SITUACAO = 'A') "
                 "AND I.QUANTIDADE_FATURAR > 0 AND NVL(I.CANCELADO, 0) = 0 "
                 "ORDER BY I.SEQUENCIAL_PEDIDO, I.SEQUENCIAL_ITEM_PEDIDO",
                 {{"r", romaneio}})
                                  .rows) {
            ItemNota it;
            it.produto = i[1];
            it.itemPedido = i[2];
            it.tipoUnidade = texto(i[3]);
            double peso = numero(i[5]);
            it.quantidade = it.tipoUnidade == "U" || peso <= 0 ? numero(i[4]) : peso;
            it.peso = peso > 0 ? peso : it.quantidade;
            it.pesoBruto = i[6].isNull() ? it.peso : numero(i[6]);
            it.unitario = numero(i[7]);
            it.desconto = numero(i[8]);
            itens[chave(i[0])].push_back(it);
        }
        faturaPedidos(s, pedidos.rows, romaneio, saida);
        Lidos lidos;
        // the ICMS rules of the invoices' products, once for each category and client's state
        std::map<std::pair<std::string, std::string>, std::pair<Value, std::vector<Value>>> grupos;
        for (const auto& p : pedidos.rows) {
            if (numero(p[11]) == 1 || p[12].isNull()) continue;
            auto& g = grupos[{chave(p[5]), p[13].isNull() ? std::string() : texto(p[13])}];
            g.first = p[5];
            for (const ItemNota& i : itens[chave(p[3])]) g.second.push_back(i.produto);
        }
        for (const auto& [k, g] : grupos) regrasIcms(s, lidos, g.first, k.second, g.second);
        std::vector<NotaSemNumero> notas;
        for (const auto& p : pedidos.rows) {
            NotaNova n = notaNova(p, romaneio, saida);
            if (numero(p[11]) == 1) continue;   // its goods are invoiced to the buyers
            n.clienteLido = true;
            n.clienteCadastrado = !p[12].isNull();
            n.ufCliente = p[13].isNull() ? std::string() : texto(p[13]);
            n.itens = std::move(itens[chave(n.pedido)]);
            notas.push_back(gravaNota(s, n, lidos));
        }
        numera(s, notas);
    });
    return Value();
}

// The carcass traders' invoices of a load list: one per distribution not invoiced yet, with
// its products at the price of the distributed order's item.
Value geraNotaZazadari(RoutineCall& c) {
    sqlite::Session& s = c.session;
    Value romaneio = c.arg(0);
    naRotina(romaneio, [&] {
        DateTime saida = dataFaturamento(c, c.arg(1));
        auto dist = select(s,
            "SELECT " + cabecalho("D.CODIGO_CLIENTE", "NVL(D.ID_ESPECIE_COBRANCA, P.ID_ESPECIE_COBRANCA)") +
            ", D.ID_DISTRIBUICAO_ZAZADARI, D.SEQUENCIAL_CONDICAO_PAGAMENTO FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI D "
            "JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO "
            "JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
            "WHERE P.SEQUENCIAL_ROMANEIO = :r "
            "AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO "
            "AND N.CODIGO_CLIENTE = D.CODIGO_CLIENTE AND NVL(N.SITUACAO, 'G') <> 'C') "
            "ORDER BY D.ID_DISTRIBUICAO_ZAZADARI",
            {{"r", romaneio}});
        Lidos lidos;
        std::vector<NotaSemNumero> notas;
        for (const auto& d : dist.rows) {
            NotaNova n = notaNova(d, romaneio, saida);
            n.frete = 0;   // the freight stays with the order, not with its buyers
            if (!d[12].isNull()) n.condicao = d[12];
            for (const auto& i : select(s,
                     "SELECT DI.SEQUENCIAL_PRODUTO, NVL(DI.QUANTIDADE, 0), NVL(DI.PESO_ZAZADARI, 0), "
                     "NVL(DI.VALOR_UNITARIO, (SELECT MAX(NVL(IP.VALOR_UNITARIO, 0)) FROM KALDO_VEN.ITEM_PEDIDO IP "
                     "  WHERE IP.SEQUENCIAL_PEDIDO = :p AND IP.SEQUENCIAL_PRODUTO = DI.SEQUENCIAL_PRODUTO)) "
                     "FROM KALDO_VEN.DISTRIBUICAO_ZAZADARI_ITEM DI WHERE DI.ID_DISTRIBUICAO_ZAZADARI = :d",
                     {{"d", d[11]}, {"p", n.pedido}})
                                      .rows) {
                ItemNota it;
                it.produto = i[0];
                it.peso = numero(i[2]);
                it.tipoUnidade = it.peso > 0 ? "K" : "U";
                it.quantidade = it.peso > 0 ? it.peso : numero(i[1]);
                it.pesoBruto = it.peso;
                it.unitario = numero(i[3]);
                n.itens.push_back(it);
            }
            if (!n.itens.empty()) notas.push_back(gravaNota(s, n, lidos));
        }
        numera(s, notas);
    });
    return Value();
}

// Ties the load list's orders to the invoice issued in advance for its containers.
Value faturamentoAntecipado(RoutineCall& c) {
    sqlite::Session& s = c.session;
    Value romaneio = c.arg(0), nota = c.arg(1);
    naRotina(romaneio, [&] {
        auto ns = select(s, "SELECT NOTA_SAIDA, SEQUENCIAL_PEDIDO_FATURADO FROM KALDO_MAT.NOTA_SAIDA "
                            "WHERE SEQUENCIAL_NOTA_SAIDA = :n",
                         {{"n", nota}});
        if (ns.rows.empty())
            sqlite::raiseApplicationError(-20010, "Nota fiscal antecipada " + texto(nota) + " não encontrada.");
        if (!ns.rows[0][1].isNull())
            sqlite::raiseApplicationError(-20011, "A nota fiscal " + texto(ns.rows[0][0]) + " já está vinculada ao pedido " +
                                                      texto(ns.rows[0][1]) + ".");
        Value pedido = first(select(s, "SELECT MIN(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO "
                                        "WHERE SEQUENCIAL_ROMANEIO = :r AND SITUACAO = 'A'",
                                    {{"r", romaneio}}));
        if (pedido.isNull())
            sqlite::raiseApplicationError(-20012, "O romaneio " + texto(romaneio) + " não possui pedidos aprovados a faturar.");
        exec(s, "UPDATE KALDO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO_FATURADO = :p, SEQUENCIAL_ROMANEIO = :r "
                "WHERE SEQUENCIAL_NOTA_SAIDA = :n",
             {{"p", pedido}, {"r", romaneio}, {"n", nota}});
        exec(s, "UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F', DATA_FATURAMENTO = TRUNC(SYSDATE) "
                "WHERE SEQUENCIAL_ROMANEIO = :r AND SITUACAO = 'A'",
             {{"r", romaneio}});
    });
    return Value();
}

// Opening and closing of a billing day: one open day per company at a time; a closed day
// stays closed.
Value abreDataFaturamento(RoutineCall& c) {
    sqlite::Session& s = c.session;
    Value empresa = c.arg(0);
    DateTime dia = dataFaturamento(c, c.arg(1));
    auto linha = select(s, "SELECT ID_CONTROLE_DATA_FATURAMENTO, SITUACAO FROM KALDO_FIS.CONTROLE_DATA_FATURAMENTO "
                           "WHERE CODIGO_EMPRESA = :e AND TRUNC(DATA_FATURAMENTO) = :d",
                        {{"e", empresa}, {"d", dia}});
    std::string situacao = linha.rows.empty() ? "" : texto(linha.rows[0][1]);
    if (situacao == "A") sqlite::raiseApplicationError(-20020, "A data de faturamento " + data(dia) + " já está aberta.");
    if (situacao == "F")
        sqlite::raiseApplicationError(-20021, "A data de faturamento " + data(dia) + " já foi fechada e não pode ser reaberta.");
    Value aberta = first(select(s, "SELECT MIN(DATA_FATURAMENTO) FROM KALDO_FIS.CONTROLE_DATA_FATURAMENTO "
                                   "WHERE CODIGO_EMPRESA = :e AND SITUACAO = 'A'",
                                {{"e", empresa}}));
    if (!aberta.isNull())
        sqlite::raiseApplicationError(-20022, "A data de faturamento " + data(data::valueAsDateTime(aberta)) +
                                                  " ainda está aberta: feche-a antes de abrir outra.");
    if (linha.rows.empty())
        exec(s, "INSERT INTO KALDO_FIS.CONTROLE_DATA_FATURAMENTO (ID_CONTROLE_DATA_FATURAMENTO, CODIGO_EMPRESA, "
                "DATA_FATURAMENTO, USUARIO_ABERTURA, DATA_ABERTURA, SITUACAO) "
                "VALUES (KALDO_FIS.SQ_CONTROLE_DATA_FATURAMENTO.NEXTVAL, :e, :d, USER, SYSDATE, 'A')",
             {{"e", empresa}, {"d", dia}});
    else
        exec(s, "UPDATE KALDO_FIS.CONTROLE_DATA_FATURAMENTO SET SITUACAO = 'A', USUARIO_ABERTURA = USER, "
                "DATA_ABERTURA = SYSDATE WHERE ID_CONTROLE_DATA_FATURAMENTO = :id",
             {{"id", linha.rows[0][0]}});
    return Value();
}

Value fechaDataFaturamento(RoutineCall& c) {
    DateTime dia = dataFaturamento(c, c.arg(1));
    if (exec(c.session, "UPDATE KALDO_FIS.CONTROLE_DATA_FATURAMENTO SET SITUACAO = 'F', USUARIO_FECHAMENTO = USER, "
                        "DATA_FECHAMENTO = SYSDATE WHERE CODIGO_EMPRESA = :e AND TRUNC(DATA_FATURAMENTO) = :d "
                        "AND SITUACAO = 'A'",
             {{"e", c.arg(0)}, {"d", dia}}) == 0)
        sqlite::raiseApplicationError(-20023, "A data de faturamento " + data(dia) + " não está aberta.");
    return Value();
}

std::string argumentoTexto(const Value& v) { return v.isNull() ? std::string() : texto(v); }

} // namespace

long long proximoNumeroNota(sqlite::Session& s, const Value& empresa, const std::string& serie) {
    return proximoNumero(s, kNumeracaoNotaSaida, {empresa, Value(serie)});
}

void installPackagesNotaSaida(sqlite::Session& s) {
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO",
                         {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_DATA", ParamDir::In, true, Value()}}, false,
                         faturamento));
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.GERA_NOTA_ZAZADARI",
                         {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_DATA", ParamDir::In, true, Value()}}, false,
                         geraNotaZazadari));
    s.addRoutine(routine("KALDO_VEN.PKG_NOTA_SAIDA.FATURAMENTO_ANTECIPADO",
                         {{"P_SEQUENCIAL_ROMANEIO", ParamDir::In}, {"P_SEQUENCIAL_NOTA_SAIDA", ParamDir::In}}, false,
                         faturamentoAntecipado));
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_SAIDA.ABRIR_DATA_FATURAMENTO",
                         {{"P_CODIGO_EMPRESA", ParamDir::In}, {"P_DATA_FATURAMENTO", ParamDir::In}}, false,
                         abreDataFaturamento));
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_SAIDA.FECHAR_DATA_FATURAMENTO",
                         {{"P_CODIGO_EMPRESA", ParamDir::In}, {"P_DATA_FATURAMENTO", ParamDir::In}}, false,
                         fechaDataFaturamento));
    // Position (1-based) of the first occurrence of a text in another; 0 when absent.
    s.addRoutine(routine("KALDO.POS", {{"P_SUBTEXTO", ParamDir::In}, {"P_TEXTO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             std::string sub = argumentoTexto(c.arg(0)), t = argumentoTexto(c.arg(1));
                             size_t p = sub.empty() ? std::string::npos : t.find(sub);
                             return Value(p == std::string::npos ? 0 : int(p) + 1);
                         }));
    // The letters of a text; null when there are none.
    s.addRoutine(routine("KALDO.SO_CARACTER", {{"P_TEXTO", ParamDir::In}}, true, [](RoutineCall& c) {
        std::string out;
        for (char ch : argumentoTexto(c.arg(0)))
            if (std::isalpha(static_cast<unsigned char>(ch))) out += ch;
        return out.empty() ? Value() : Value(out);
    }));
    // Tare of the pallets weighed with a truck: the stand-in keeps no pallet tares.
    s.addRoutine(routine("KALDO_PCP.PKG_PALLET.TARA_PALLET_PESAGEM", {{"P_ID_PESAGEM", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(0); }));
    // Descriptions of an electronic document's state and emission form.
    // Kind "NF" (the default): an electronic document's situation; "NE": a purchase invoice's.
    s.addRoutine(routine("KALDO_NFE.DESCRICAO_SITUACAO", {{"P_SITUACAO", ParamDir::In}, {"P_TIPO", ParamDir::In, true, Value("NF")}},
                         true, [](RoutineCall& c) {
        static const std::map<std::string, std::string> nomes = {{"D", "Digitação"},  {"P", "Processamento"},
                                                                 {"A", "Autorizada"}, {"C", "Cancelada"},
                                                                 {"G", "Denegada"},   {"E", "Encerrada"}};
        static const std::map<std::string, std::string> entrada = {
            {"A", "Aberta"},      {"D", "Divergências"}, {"V", "Advertências"}, {"C", "Cancelada"},
            {"R", "Denegada"},    {"O", "Ag. Análise"},  {"L", "Analisado"},    {"F", "Fechada"}};
        const auto& tabela = argumentoTexto(c.arg(1)) == "NE" ? entrada : nomes;
        auto it = tabela.find(argumentoTexto(c.arg(0)));
        return it == tabela.end() ? Value() : Value(it->second);
    }));
    s.addRoutine(routine("KALDO_NFE.DESCRICAO_FORMA_EMISSAO", {{"P_FORMA_EMISSAO", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             static const std::map<long long, std::string> nomes = {
                                 {1, "Normal"},          {2, "Contingência FS"},   {3, "Contingência SCAN"},
                                 {4, "Contingência EPEC"}, {5, "Contingência FS-DA"}, {6, "Contingência SVC-AN"},
                                 {7, "Contingência SVC-RS"}, {9, "Contingência off-line"}};
                             if (c.arg(0).isNull()) return Value();
                             auto it = nomes.find(data::valueAsInteger(c.arg(0)));
                             return it == nomes.end() ? Value() : Value(it->second);
                         }));
}

} // namespace standin
