/*
 * Fills a database with a made-up plant year of load lists, their orders, items, weighings,
 * invoices and transport documents, sized by a scale and drawn from a fixed seed, so a scale gives
 * the same rows on each run. generatePlantYear writes the registries first, then one load list
 * after another with what hangs from it, numbering rows from local counters so that later rows can
 * name earlier ones by id. addListsToBill and completeOrderList build on its result: the first
 * continues from the highest ids and draws from the registries' ranges, the second copies clients
 * and representatives into the entity table and updates the orders present. Each of the three does
 * its inserts inside one transaction.
 */
#include "bench/billing/PlantYear.h"

#include "database/StandIn.h"
#include "platform/data/Field.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

rtl::DateTime yearStart() { return rtl::DateTime::encode(2023, 1, 1); }
// Midnight at the start of 31 December, not its end; generatePlantYear therefore adds 1 when it
// counts the days of the year.
rtl::DateTime yearEnd() { return rtl::DateTime::encode(2023, 12, 31); }
// 17:00 on the last day of the generated year, a fixed time, so that whatever is measured against
// it does not drift with the real date.
rtl::DateTime serverClock() { return rtl::DateTime::encode(2023, 12, 31, 17, 0); }

namespace {

using data::Value;

// One INSERT text run row by row with its binds.
class Insert {
public:
    // Holds the connection by reference, so an Insert must not outlive it.
    Insert(data::Connection& c, std::string sql) : c_(c), sql_(std::move(sql)) {}
    // Sets one bind and returns the object, so a row reads as a chain of pairs ending in run().
    // Chained calls are evaluated left to right, which fixes the order of the random draws made
    // from one pair to the next.
    Insert& operator()(const char* name, Value v)
    {
        p_[name].value = std::move(v);
        return *this;
    }
    // Does not clear the binds: a name left out of the next row would send the previous row's
    // value again. Optional columns are therefore still set on each row, with an empty Value from
    // maybe().
    void run()
    {
        c_.execute(sql_, p_);
        ++rows_;
    }
    long long rows() const { return rows_; }

private:
    data::Connection& c_;
    std::string sql_;
    data::Params p_;
    long long rows_ = 0;
};

Value text(const std::string& s) { return Value(s); }
// An ordinary function, so `v` is worked out even when `on` is false: maybe(chance(30), 101 +
// int(rnd() % 100)) uses up two draws either way, and the draws after it do not depend on the
// outcome.
Value maybe(bool on, Value v) { return on ? std::move(v) : Value(); }

// Indexed by k % 8 here and kRamos by k % 6; a change in the length of either array must be
// matched in those remainders.
const char* const kSobrenomes[] = {"SILVA", "SOUZA", "OLIVEIRA", "PEREIRA", "LIMA", "COSTA", "ALVES", "RIBEIRO"};
const char* const kRamos[] = {"CARNES", "SUPERMERCADOS", "ALIMENTOS", "COMERCIO", "DISTRIBUIDORA", "ACOUGUE"};

// Writes the master rows with ids counted from 1 without gaps. The generators draw foreign keys as
// 1 + rnd() % n, so each count here (60 representatives, 30 regions, 20 carriers, 60 vehicles, 200
// employees, 20 sectors, 200 products) must stay in step with the draws below. Runs inside the
// caller's transaction.
void registries(data::Connection& c, int clients)
{
    data::Params none;
    for (int e = 1; e <= 2; ++e) {
        c.execute("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC, CEP, UF) VALUES (" +
                      std::to_string(e) + ", 'FRIGORIFICO PLANTA " + std::to_string(e) + "', 'FRIG', '1" +
                      std::to_string(e) + ".222.333/0001-81', '7980000" + std::to_string(e) + "', 'MS')",
                  none);
        // Company 1 follows trips through Ravex, company 2 sends its loads to the multi-CT-e platform.
        c.execute("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, "
                  "ATIVAR_INTEGRACAO_MULTI_CTE, ATIVAR_CONTROLE_PALLET, PESQUISA_AUTOMATICA_ROMANEIO) VALUES (" +
                      std::to_string(e) + ", 1, '" + (e == 1 ? "X" : "P") + "', " + (e == 2 ? "1" : "0") + ", 0, 0)",
                  none);
    }
    c.execute("INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO, CALCULO_FATURAMENTO) VALUES ('R', 'N')", none);
    // Category 2 alone has the weighing check flag and category 5 alone the flag for documents
    // without fiscal validity; orders draw 1 to 5 evenly, so about a fifth of them falls under
    // each.
    for (int k = 1; k <= 5; ++k)
        c.execute("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
                  "OBRIGA_CONFERENCIA_PESAGEM, GERA_DOC_SEM_VALIDADE_FISCAL) VALUES (" +
                      std::to_string(k) + ", 'CATEGORIA " + std::to_string(k) + "', " + (k == 2 ? "1" : "0") + ", " +
                      (k == 5 ? "1" : "0") + ")",
                  none);
    const char* tipos[] = {"CA", "CO", "DI", "CH"};
    for (int k = 1; k <= 4; ++k)
        c.execute("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (" +
                      std::to_string(k) + ", '" + tipos[k - 1] + "', 'ESPECIE " + tipos[k - 1] + "')",
                  none);
    c.execute("INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (1, 'REVENDA', 'R')",
              none);
    c.execute("INSERT INTO KALDO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (2, 'VENDA', 'V')",
              none);
    Insert rep(c, "INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE, ID_TIPO_COMISSAO) "
                  "VALUES (:c, :n, :e, :t)");
    // Representatives' entities are 100001 to 100060, above the clients' own. Every third one gets
    // commission type 1, 20 of the 60, and the rest type 2.
    for (int k = 1; k <= 60; ++k)
        rep("c", k)("n", text("REPRESENTANTE " + std::to_string(k)))("e", 100000 + k)("t", k % 3 ? 2 : 1).run();
    Insert cli(c, "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, "
                  "CIDADE, SEQUENCIAL_REGIAO_VENDA) VALUES (:c, :e, :r, :f, :g, 'SP', 'SAO PAULO', :rv)");
    for (int k = 1; k <= clients; ++k) {
        // Client 1 becomes "SUPERMERCADOS SOUZA 1 LTDA"; the two remainders give 24 pairs of words
        // before they repeat, and the number keeps each name distinct.
        std::string nome = std::string(kRamos[k % 6]) + " " + kSobrenomes[k % 8] + " " + std::to_string(k) + " LTDA";
        // A few clients are their representative's own entity (resale orders).
        int entidade = k % 97 == 0 ? 100000 + (k % 60) + 1 : k;
        cli("c", k)("e", entidade)("r", text(nome))("f", text(kSobrenomes[k % 8]))(
            "g", text(std::to_string(10000000 + k) + "/0001-00"))("rv", 1 + k % 30)
            .run();
    }
    Insert rv(c, "INSERT INTO KALDO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (:s, :n)");
    for (int k = 1; k <= 30; ++k) rv("s", k)("n", text("REGIAO " + std::to_string(k))).run();
    Insert tr(c, "INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, "
                 "GERAR_CONHECIMENTO_TRANSPORTE, GERA_MDFE_AUTOMATICO) VALUES (:s, :n, :g, :cte, :m)");
    // Odd carriers have the CT-e flag; geraCte in generatePlantYear repeats this test on the
    // carrier's number instead of reading the row, so the two must change together.
    for (int k = 1; k <= 20; ++k)
        tr("s", k)("n", text("TRANSPORTES " + std::string(kSobrenomes[k % 8]) + " " + std::to_string(k)))(
            "g", text(std::to_string(20000000 + k) + "/0001-00"))("cte", k % 2)("m", k % 3 == 0 ? 1 : 0)
            .run();
    Insert eq(c, "INSERT INTO KALDO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, CAPACIDADE_CARGA, NUMERO_PLACA) "
                 "VALUES (:s, :d, :c, :p)");
    for (int k = 1; k <= 60; ++k)
        eq("s", k)("d", text("CAMINHAO BAU " + std::to_string(k)))("c", 12 + k % 20)(
            "p", text("ABC" + std::to_string(1000 + k)))
            .run();
    Insert fu(c, "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME) VALUES (:s, :u, :n)");
    // Employees 1 to 100 are drivers and 101 to 200 deliverers; the load lists draw
    // CODIGO_MOTORISTA from the first half and both CODIGO_ENTREGADOR columns from the second.
    for (int k = 1; k <= 200; ++k)
        fu("s", k)("u", text("FUNC" + std::to_string(k)))(
            "n", text(std::string(k <= 100 ? "MOTORISTA " : "ENTREGADOR ") + kSobrenomes[k % 8] + " " + std::to_string(k)))
            .run();
    // One bind, :s, fills both the id and the code.
    Insert se(c, "INSERT INTO KALDO_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_SETOR_ENTREGA, DESCRICAO) VALUES (:s, :s, :d)");
    for (int k = 1; k <= 20; ++k) se("s", k)("d", text("SETOR " + std::to_string(k))).run();
    Insert pr(c, "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (:s, :c, :d)");
    for (int k = 1; k <= 200; ++k)
        pr("s", k)("c", text(std::to_string(10000 + k)))("d", text("CORTE BOVINO " + std::to_string(k) + " KG")).run();
}

} // namespace

PlantYear generatePlantYear(data::Connection& c, double scale)
{
    PlantYear y;
    // Scale 1 gives 10000 lists and 5000 clients, hence 200000 orders and 600000 items. The floors
    // keep a tiny scale usable: at 0.005 there would be 25 clients, raised to 50.
    y.loadLists = std::max(1, int(10000 * scale));
    y.clients = std::max(50, int(5000 * scale));
    // One generator feeds all the rows, so adding, removing or moving a single draw changes the
    // data that follows and makes timings hard to compare with earlier runs.
    std::mt19937 rnd(20230101);
    // True for `percent` of the 100 remainders, at the cost of one draw. Placed after && or || it
    // draws only when the left side has not settled the result.
    auto chance = [&](int percent) { return int(rnd() % 100) < percent; };

    // One transaction spans the registries and the whole year, sparing a commit for each of the
    // many thousands of rows.
    c.startTransaction();
    registries(c, y.clients);

    Insert rom(c, "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO, "
                  "TRANSBORDO_CARGA, SEQUENCIAL_ROMANEIO_MESTRE, PLACA_VEICULO, UF_PLACA, NUMERO_LACRE, "
                  "SEQUENCIAL_TRANSPORTADORA, QUANTIDADE_GANCHO, QUANTIDADE_PALLET, CODIGO_VEICULO, CODIGO_MOTORISTA, "
                  "CODIGO_ENTREGADOR, CODIGO_ENTREGADOR2, VALOR_FRETE, VALOR_FRETE_TABELA, VALOR_DESCARGA, VALOR_PEDAGIO, "
                  "ID_SETOR_ENTREGA, ID_PESAGEM, CODIGO_MODALIDADE_FRETE, SQ_PRODUTO_PREDOMINANTE, OBSERVACOES, "
                  "STATUS_MONITORAMENTO, ID_INTEGRACAO_RAVEX, ID_VIAGEM_MONITORAMENTO, SEQUENCIAL_REGIAO_VENDA, EXPEDIDO, "
                  "DISTRIBUIR) VALUES (:s, :e, :d, :ds, :sit, 0, :m, :p, :uf, :l, :t, :g, :pal, :v, :mo, :en, :en2, :vf, "
                  ":vft, :vd, :vp, :se, :pe, :mod, :pp, :obs, :st, :rx, :vm, :rv, 1, NULL)");
    Insert pes(c, "INSERT INTO KALDO_PEC.PESAGEM (ID_PESAGEM, PLACA, UF_PLACA, DATA_TARA, CODIGO_EMPRESA, TARA) "
                  "VALUES (:s, :p, 'SP', :d, :e, :t)");
    Insert ped(c, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
                  "ORDEM_CARREGAMENTO, SITUACAO, DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, "
                  "CODIGO_REPRESENTANTE, EXPEDIDO, REENTREGA, DESPESA_ADICIONAL, OBSERVACAO_NOTA, ID_ESPECIE_COBRANCA, "
                  "SEQUENCIAL_REGIAO_VENDA, ID_INTEGRACAO_RAVEX, ID_ENTREGA_MONITORAMENTO, DATA_FATURAMENTO) VALUES "
                  "(:s, :s, :e, :r, :o, :sit, :de, :dt, :cat, :cli, :rep, 1, :re, :da, :obs, :esp, :rv, :rx, :em, :df)");
    Insert ite(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                  "QUANTIDADE, QUANTIDADE_ORIGINAL, QUANTIDADE_FATURAR, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, EXPEDIDO, "
                  "TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (:s, :p, :pr, :q, :q, :qf, :q, :q, 1, 'KG', :vu)");
    Insert ent(c, "INSERT INTO KALDO_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, "
                  "SITUACAO, SEQUENCIAL_ROMANEIO_REENTREGA) VALUES (:s, :p, 'F', :r)");
    Insert nf(c, "INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, FORMA_EMISSAO, ESPECIE, SERIE, "
                 "NUMERO_DOCUMENTO, NOME_DEST, DATA_EMISSAO, ID_INTEGRACAO_MONITORAMENTO) VALUES "
                 "(:s, :sit, :fe, 'NFE', '1', :n, :nome, :d, :im)");
    Insert itn(c, "INSERT INTO KALDO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, CFOP, QUANTIDADE, "
                  "ID_INTEGRACAO_MONITORAMENTO) VALUES (:s, :n, 5101, :q, :im)");
    Insert ns(c, "INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, "
                 "SQ_PEDIDO_REMESSA_CONTA_ORDEM, CODIGO_EMPRESA, ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, VALOR_TOTAL, "
                 "SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, SEQUENCIAL_CATEGORIA_PEDIDO, "
                 "ORIGEM, ID_NOTA_FISCAL) VALUES (:s, :s, :p, :pco, :e, 'NFE', '1', :d, :d, :v, :sit, :r, :cli, :t, :cat, "
                 ":o, :s)");
    Insert dev(c, "INSERT INTO KALDO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, SEQUENCIAL_NOTA_SAIDA, DATA_DEVOLUCAO) "
                  "VALUES (:s, :n, :d)");
    Insert cte(c, "INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, CODIGO_EMPRESA) VALUES (:s, :sit, :e)");
    Insert ctv(c, "INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
                  "VALUES (:c, :n, :p, 'A')");
    Insert mct(c, "INSERT INTO KALDO_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, SEQUENCIAL_ROMANEIO, INTEGRADO, CTE_CHAVE_ACESSO, "
                  "CTE_SITUACAO) VALUES (:s, :r, :i, :k, :sit)");
    Insert mdf(c, "INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, NUMERO_MDFE, SERIE, MODELO_CODIGO_DOCUMENTO, "
                  "DATA_EMISSAO, FORMA_EMISSAO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, EMITENTE_RAZAO_SOCIAL, "
                  "TOTAL_VALOR_MERCADORIA_TRANSP, TOTAL_PESO_BRUTO_CARGA) VALUES (:s, :sit, :s, 1, '58', :d, 1, :e, :r, "
                  "'FRIGORIFICO PLANTA', :v, :p)");

    // Dates are day counts with the time as the fraction; 31 December minus 1 January is 364, plus
    // 1 makes 365 days.
    const double first = yearStart().value, days = yearEnd().value - first + 1;
    const double recent = yearEnd().value - 2;   // lists of the last days are still being loaded
    // Running ids across all lists: the list with id 3 holds orders 41 to 60, and those hold items
    // 121 to 180.
    int pedido = 0, item = 0, nota = 0, entrega = 0, itemNota = 0, devolucao = 0, multi = 0;
    for (int i = 0; i < y.loadLists; ++i) {
        const int seq = i + 1;
        const int empresa = 1 + i % 2;
        // Spreads the lists evenly, about 27 a day at scale 1, with dates rising along with the
        // ids. List i = 5000 of 10000 lands on 182.5, floored to day 182 after 1 January, which is
        // 2 July.
        const double dia = std::floor(first + days * i / y.loadLists);
        // A time from 06:00 to 17:59, so adding it never moves the list to another day.
        const rtl::DateTime data(dia + (6 + int(rnd() % 12)) / 24.0 + int(rnd() % 60) / 1440.0);
        // True for 29, 30 and 31 December, about 82 lists at scale 1. Their orders are not billed,
        // and they have no departure date, manifest, CT-e or integration ids.
        const bool aberto = dia >= recent;
        // The parent is the row with id seq - 1, already inserted; its i leaves 38 when divided by
        // 40, so a child never has a child as parent.
        const bool filho = i % 40 == 39;                       // a child of the list before
        const bool cancelado = i % 100 == 57;
        // Closed lists are always loaded; an open one has even odds, and without loading its
        // plate, state and seal stay empty. The draw is made for open lists only.
        const bool carregado = !aberto || chance(50);
        const int transportadora = 1 + int(rnd() % 20);
        const bool pesagem = chance(50);
        const std::string placa = "QW" + std::string(1, char('A' + i % 26)) + std::to_string(1000 + i % 9000);
        // The weighing takes the list's own id, which is why the list below can refer to it with
        // seq, and it goes in before the list that names it.
        if (pesagem) pes("s", seq)("p", text(placa))("d", data)("e", empresa)("t", 12000 + int(rnd() % 4000)).run();
        // The tracking ids (:rx, :vm) go to closed lists of company 1, the one whose parameters
        // turn the trip following on.
        rom("s", seq)("e", empresa)("d", data)("ds", maybe(!aberto, data))("sit", text(cancelado ? "C" : "A"))(
            "m", maybe(filho, seq - 1))("p", maybe(carregado, text(placa)))("uf", maybe(carregado, text("SP")))(
            "l", maybe(carregado, text("L" + std::to_string(700000 + i))))("t", transportadora)("g", 20 + int(rnd() % 40))(
            "pal", int(rnd() % 30))("v", 1 + int(rnd() % 60))("mo", 1 + int(rnd() % 100))("en", 101 + int(rnd() % 100))(
            "en2", maybe(chance(30), 101 + int(rnd() % 100)))("vf", 0.05 + int(rnd() % 20) / 100.0)(
            "vft", 0.05 + int(rnd() % 20) / 100.0)("vd", maybe(chance(40), 150.0))("vp", maybe(chance(60), 87.5))(
            "se", 1 + int(rnd() % 20))("pe", maybe(pesagem, seq))("mod", chance(5) ? 9 : 0)("pp", 1 + int(rnd() % 200))(
            "obs", maybe(chance(30), text("Carregar pela doca " + std::to_string(1 + i % 8) +
                                          "; conferir lacre e temperatura antes da saida.")))(
            "st", text(std::to_string(rnd() % 4)))("rx", maybe(empresa == 1 && !aberto, text(std::to_string(900000 + i))))(
            "vm", maybe(empresa == 1 && !aberto, text(std::to_string(800000 + i))))("rv", 1 + int(rnd() % 30))
            .run();
        // Company 2's lists get two platform rows each: integrated with key and status once the
        // list is closed, pending with both empty while it is open.
        if (empresa == 2)
            for (int k = 0; k < 2; ++k) {
                ++multi;
                mct("s", multi)("r", seq)("i", aberto ? 0 : 1)(
                    "k", maybe(!aberto, text("3523" + std::to_string(10000000 + multi) + "000000000000000000000000000")))(
                    "sit", maybe(!aberto, text("A")))
                    .run();
            }
        // About 60 percent of the closed lists get a manifest, under the list's own id; nine in
        // ten of those have status A, the others E.
        if (!aberto && chance(60))
            mdf("s", seq)("sit", text(chance(90) ? "A" : "E"))("d", data)("e", empresa)("r", seq)(
                "v", 250000.0 + rnd() % 100000)("p", 18000.0 + rnd() % 8000)
                .run();
        // Decided once for the list, because its invoices are tied to this one CT-e, whose id is
        // seq, further down.
        const bool geraCte = transportadora % 2 == 1 && empresa == 1 && !aberto;
        if (geraCte) cte("s", seq)("sit", text(chance(95) ? "A" : "P"))("e", empresa).run();

        const int pedidos = 20;
        for (int k = 0; k < pedidos; ++k) {
            const int p = ++pedido;
            const bool pedidoCancelado = chance(1);
            // An order counts as billed when its list is closed and it is not cancelled itself.
            // This drives its status, its billing date and whether an invoice may follow.
            const bool faturado = !aberto && !pedidoCancelado;
            const bool reentrega = faturado && chance(1);
            // Drawn from y.clients, the same count registries() was given, so the client exists at
            // any scale.
            const int cliente = 1 + int(rnd() % y.clients);
            const int categoria = 1 + int(rnd() % 5);
            ped("s", p)("e", empresa)("r", seq)("o", k + 1)("sit", text(pedidoCancelado ? "C" : faturado ? "F" : "A"))(
                "de", rtl::DateTime(dia - 2))("dt", rtl::DateTime(dia + 1))("cat", categoria)("cli", cliente)(
                "rep", 1 + int(rnd() % 60))("re", reentrega ? 1 : 0)("da", maybe(chance(10), 35.0))(
                "obs", maybe(chance(15), text("Entregar no periodo da manha; cliente recebe ate as 11h.")))(
                "esp", 1 + int(rnd() % 4))("rv", 1 + int(rnd() % 30))(
                "rx", maybe(empresa == 1 && !aberto, text(std::to_string(500000 + p))))(
                "em", maybe(empresa == 1 && !aberto && chance(90), text(std::to_string(600000 + p))))(
                "df", maybe(faturado, rtl::DateTime(dia)))
                .run();
            // One order in a hundred has a quantity to bill of 0 on all three items. On a closed
            // list it keeps status F but gets no invoice, a case apart from the 5 percent skipped
            // at random below.
            const bool semSaldo = chance(1);   // nothing left to bill
            for (int n = 0; n < 3; ++n) {
                // Quantities run from 100 to 999 and unit prices from 18.5 to 38.4.
                const double q = 100 + int(rnd() % 900);
                ite("s", ++item)("p", p)("pr", 1 + int(rnd() % 200))("q", q)("qf", semSaldo ? 0.0 : q)(
                    "vu", 18.5 + int(rnd() % 200) / 10.0)
                    .run();
            }
            if (reentrega) ent("s", ++entrega)("p", p)("r", seq).run();
            // Orders that stop here use up no invoice number, so invoice ids have no gaps but do
            // not match order ids. About 93 percent of the orders on closed lists get past both
            // tests.
            if (!faturado || semSaldo) continue;
            // Most billed orders have their invoice; a few are remittances on account of another order.
            if (!chance(95)) continue;
            const int s = ++nota;
            // Needs k > 0 because the invoice is then booked on order p - 1, which must belong to
            // the same list. With p = 42 it carries order 41 as its order and 42 as the
            // remittance, so order 41 can have two invoices.
            const bool contaOrdem = chance(2) && k > 0;
            const int r = int(rnd() % 100);
            // Of 100 draws, 90 give I, 7 give A, 2 give C and 1 gives G.
            const char* situacao = r < 90 ? "I" : r < 97 ? "A" : r < 99 ? "C" : "G";
            // The electronic document shares the id s with the NOTA_SAIDA row below, which uses it
            // for its link as well. It knows two states only: C when the invoice is C, otherwise
            // A.
            nf("s", s)("sit", text(situacao[0] == 'C' ? "C" : "A"))("fe", 1)("n", 100000 + s)(
                "nome", text("CLIENTE " + std::to_string(cliente)))("d", data)(
                "im", maybe(empresa == 1 && chance(95), text(std::to_string(700000 + s))))
                .run();
            for (int n = 0; n < 3; ++n) {
                ++itemNota;
                // The quantities are drawn afresh, so an invoice's items do not add up to those of
                // its order.
                itn("s", itemNota)("n", s)("q", 100 + int(rnd() % 900))(
                    "im", maybe(empresa == 1 && chance(98), text(std::to_string(710000 + itemNota))))
                    .run();
            }
            ns("s", s)("p", contaOrdem ? p - 1 : p)("pco", maybe(contaOrdem, p))("e", empresa)("d", rtl::DateTime(dia))(
                "v", 5000.0 + int(rnd() % 20000))("sit", text(situacao))("r", seq)("cli", cliente)("t", transportadora)(
                "cat", categoria)("o", text(chance(1) ? "M" : "A"))
                .run();
            if (geraCte) ctv("c", seq)("n", s)("p", p).run();
            // Three in a thousand, finer than the whole percents chance() can express, hence the
            // direct draw. The return is dated five days after the list's day.
            if (rnd() % 1000 < 3) dev("s", ++devolucao)("n", s)("d", rtl::DateTime(dia + 5)).run();
        }
    }
    c.commit();
    // The rows above brought explicit ids from local counters; this runs after the commit, when
    // all of them are in place.
    standin::advanceSequences(c);
    // The totals count what was inserted: orders include cancelled ones and come to exactly 20 a
    // list, while invoices are fewer.
    y.orders = pedido;
    y.items = item;
    y.invoices = nota;
    return y;
}

// Adds `lists` open load lists for one company, each with 20 open orders of three items and the
// full quantity left to bill, and returns their ids in ascending order. The registries must
// already be filled, since carriers, vehicles, drivers, products and the like are drawn from the
// ranges written there.
std::vector<long long> addListsToBill(data::Connection& c, int company, int lists, rtl::DateTime day)
{
    // The highest id in use, or 0 when the table is empty and MAX gives NULL, so that counting on
    // from it starts at 1.
    auto maior = [&](const char* sql) {
        data::Params none;
        data::ResultSet r;
        c.execute(sql, none, &r);
        return r.rows.empty() || r.rows[0][0].isNull() ? 0LL : data::valueAsInteger(r.rows[0][0]);
    };
    long long romaneio = maior("SELECT MAX(SEQUENCIAL_ROMANEIO) FROM KALDO_VEN.ROMANEIO");
    long long pedido = maior("SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO");
    long long item = maior("SELECT MAX(SEQUENCIAL_ITEM_PEDIDO) FROM KALDO_VEN.ITEM_PEDIDO");
    // At least 1, because it is the divisor of the client draw below. Drawing 1 to the maximum
    // relies on client codes without gaps, as registries() writes them.
    const long long clientes = std::max(1LL, maior("SELECT MAX(CODIGO_CLIENTE) FROM KALDO_FIN.CLIENTE"));
    // Seeded anew on each call: two calls with the same arguments add lists that differ in their
    // ids but repeat the same draws.
    std::mt19937 rnd(20231231);
    // Drops the time of day, so the offsets below start at midnight: 0.4 of a day puts each list
    // at 09:36, whatever hour `day` carried.
    const rtl::DateTime dia = day.dateOnly();
    Insert rom(c, "INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, TRANSBORDO_CARGA, "
                  "PLACA_VEICULO, UF_PLACA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, CODIGO_MOTORISTA, EXPEDIDO) "
                  "VALUES (:s, :e, :d, 'A', 0, :p, 'SP', :t, :v, :m, 1)");
    Insert ped(c, "INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
                  "ORDEM_CARREGAMENTO, SITUACAO, DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, "
                  "CODIGO_REPRESENTANTE, EXPEDIDO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA) "
                  "VALUES (:s, :s, :e, :r, :o, 'A', :de, :dt, :cat, :cli, :rep, 1, :esp, :rv)");
    Insert ite(c, "INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                  "QUANTIDADE, QUANTIDADE_ORIGINAL, QUANTIDADE_FATURAR, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, EXPEDIDO, "
                  "TIPO_UNIDADE_MEDIDA, VALOR_UNITARIO) VALUES (:s, :p, :pr, :q, :q, :q, :q, :q, 1, 'KG', :vu)");
    std::vector<long long> out;
    c.startTransaction();
    for (int l = 0; l < lists; ++l) {
        const long long r = ++romaneio;
        rom("s", r)("e", company)("d", rtl::DateTime(dia.value + 0.4))("p", text("QWZ" + std::to_string(1000 + l % 9000)))(
            "t", 1 + int(rnd() % 20))("v", 1 + int(rnd() % 60))("m", 1 + int(rnd() % 100))
            .run();
        for (int k = 0; k < 20; ++k) {
            const long long p = ++pedido;
            ped("s", p)("e", company)("r", r)("o", k + 1)("de", rtl::DateTime(dia.value - 2))("dt", rtl::DateTime(dia.value + 1))(
                "cat", 1 + int(rnd() % 5))("cli", 1 + (long long)(rnd() % clientes))("rep", 1 + int(rnd() % 60))(
                "esp", 1 + int(rnd() % 4))("rv", 1 + int(rnd() % 30))
                .run();
            for (int n = 0; n < 3; ++n)
                ite("s", ++item)("p", p)("pr", 1 + int(rnd() % 200))("q", 100.0 + int(rnd() % 900))(
                    "vu", 18.5 + int(rnd() % 200) / 10.0)
                    .run();
        }
        out.push_back(r);
    }
    c.commit();
    return out;
}

// What the order list joins beyond the billing road's rows, and a user who sees every order.
void completeOrderList(data::Connection& c) {
    // To be run after generatePlantYear, since the entities are copied from its clients and
    // representatives. The price table, payment term and user have fixed ids, so a second call
    // would insert the same rows again.
    c.startTransaction();
    // The filter below 100000 leaves out clients that are their representative's own entity:
    // client 97 points to 100038, which the second statement inserts from the representative, and
    // without the filter it would go in twice. The UPDATE reaches the orders present at that
    // moment; those added later by addListsToBill have no price table or payment term. User 9999
    // lies outside the employees' 1 to 200.
    for (const char* s : {
             "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, ATIVA)"
             " SELECT ID_ENTIDADE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, 1 FROM KALDO_FIN.CLIENTE"
             " WHERE ID_ENTIDADE < 100000",
             "INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, ATIVA)"
             " SELECT ID_ENTIDADE, ID_ENTIDADE, RAZAO_SOCIAL, RAZAO_SOCIAL, 1 FROM KALDO_FIN.REPRESENTANTE",
             "INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO)"
             " VALUES (1, '1', 'TABELA ATACADO', 'UN')",
             "INSERT INTO KALDO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO)"
             " VALUES (1, 1, '28 DIAS')",
             "UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_TABELA_PRECO = 1, SEQUENCIAL_CONDICAO_PAGAMENTO = 1,"
             " NUMERO_PEDIDO = SEQUENCIAL_PEDIDO, FECHADO = 1",
             "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, NOME, VISUALIZAR_PEDIDOS)"
             " VALUES (9999, 'VENDAS', 'VENDAS', 1)",
         })
        {
            data::Params p;
            c.execute(s, p);
        }
    c.commit();
}


} // namespace bench
