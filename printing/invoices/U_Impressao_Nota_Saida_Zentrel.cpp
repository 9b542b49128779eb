// Zentrel layout: 72 x 83 form at 10 cpi with a receipt stub, 11 rows a sheet with the
// total carried forward, the invoice's own number, one job per invoice through the preview.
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
    "  JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(N.CODIGO_CLIENTE, P.CODIGO_CLIENTE)"
    "  JOIN KALDO_MAT.ESTADO E ON E.UF = C.UF"
    "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
    "  JOIN KALDO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS"
    "   AND G.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO AND G.DESTINO = E.CODIGO_REGIAO_UF"
    " WHERE I.SEQUENCIAL_NOTA_SAIDA = :sequencial_nota_saida AND G.ALIQUOTA > 0";

// Reduced ICMS bases by rate, of the rates whose rule reduces an item of the invoice.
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
    "                         JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(N.CODIGO_CLIENTE, P.CODIGO_CLIENTE)"
    "                         JOIN KALDO_MAT.ESTADO E ON E.UF = C.UF"
    "                         JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
    "                         JOIN KALDO_VEN.ITEM_GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS"
    "                          AND G.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
    "                          AND G.DESTINO = E.CODIGO_REGIAO_UF"
    "                        WHERE I.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA"
    "                          AND G.ALIQUOTA = T.ALIQUOTA AND NVL(G.REDUCAO, 0) > 0)) X"
    " GROUP BY X.ALIQUOTA ORDER BY X.ALIQUOTA";

struct Zentrel {
    NotaFaturada& j;
    print::MatrixPrinter& p;
    int linha = 0;
    int linhasPagina = 0;
    int registros = 0;
    int folhas = 0;
    int folha = 0;
    bool transportePendente = false;
    double transportado = 0;
    bool isento = false;

    data::Query& q() { return j.Q_Imprime_Nota; }
    double num(const char* campo) { return q().fieldByName(campo).asFloat(); }
    std::string dinheiro(double v, int largura = 10) { return AlinhaDireita(fmt(MOEDA, v), largura); }

    void cabecalho(bool continuacao)
    {
        bool estrangeiro = texto(q(), "tipo_pessoa") == "E";
        p.Imp(6, 52, "XX");
        p.ImpF(6, 70, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
        p.ImpF(11, 2, texto(q(), "DESCRICAO_NATUREZA_OPERACAO", 40), {Fonte::comp17});
        p.ImpF(11, 28, naturezaFormatada(texto(q(), "CODIGO_NATUREZA_OPERACAO")), {Fonte::comp20});
        p.ImpF(14, 2, texto(q(), "NOME_CLIENTE", 94), {Fonte::comp17});
        p.Imp(14, 53, estrangeiro ? "00.000.000/0000-00" : documentoCliente(texto(q(), "TIPO_PESSOA"), texto(q(), "CGC_CLIENTE")));
        p.Imp(14, 73, data(q(), "DATA_EMISSAO"));
        p.ImpF(16, 2, texto(q(), "ENDERECO_CLIENTE", 77), {Fonte::comp17});
        p.ImpF(16, 49, texto(q(), "BAIRRO_CLIENTE", 23), {Fonte::comp17});
        p.Imp(16, 62, texto(q(), "CEP_CLIENTE"));
        p.Imp(16, 73, data(q(), "DATA_SAIDA"));
        p.Imp(18, 2, texto(q(), "CIDADE_CLIENTE"));
        p.ImpF(18, 38, texto(q(), "FONE_CLIENTE"), {Fonte::comp17});
        p.Imp(18, 49, texto(q(), "UF_CLIENTE"));
        p.Imp(18, 53, estrangeiro ? "ISENTO" : texto(q(), "INSCRICAO_ESTADUAL_CLIENTE"));
        if (continuacao) return;
        p.Imp(18, 74, rtl::formatDateTime("hh:nn:ss", U_KALDO::ServerDateTime()));
        auto& par = j.Q_Parametros;
        if (par.active() && !par.isEmpty() && par.fieldByName("utiliza_selo_fiscal").asFloat() == 1)
            p.Imp(19, 14, "ESTA NF ACOMPANHA SELO FISCAL N. " + texto(q(), "SELO_FISCAL"));
    }

    void duplicatas()
    {
        auto& f = j.Q_Fatura;
        f.close();
        f.paramByName("Sequencial_Nota_Saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        f.open();
        const int vencimento[3] = {8, 34, 60}, valor[3] = {19, 45, 71};
        int n = 0;
        for (f.first(); !f.eof(); f.next(), ++n) {
            int l = 21 + n / 3, k = n % 3;
            p.Imp(l, vencimento[k], data(f, "data_vencimento"));
            p.Imp(l, valor[k], Rotinas::PadLeftSpaces(fmt(MOEDA, f.fieldByName("valor").asFloat()), 10));
        }
    }

    void stub()
    {
        p.ImpF(69, 24, texto(q(), "NOME_CLIENTE", 60), {Fonte::comp17});
        p.Imp(69, 57, AlinhaDireita(fmt("#0.00", num("valor_total")), 10));
        p.ImpF(69, 71, fmt("000000", j.numero_nota_inicial), {Fonte::expandido});
    }

    void continua()
    {
        transportePendente = true;
        ++linha;
        p.ImpF(linha, 8, "A TRANSPORTAR" + std::string(43, '.'), {Fonte::comp12});
        p.ImpF(linha, 66, AlinhaDireita(fmt("##,###,##0.00", transportado), 9), {Fonte::comp12});
        ++folha;
        p.ImpF(37, 8, PORTARIA, {Fonte::comp12});
        auto estrelas = [this](int l, int c, int n) { p.Imp(l, c, Rotinas::ReplicateChar(U'*', n)); };
        for (int l : {47, 49})
            for (int c : {2, 20, 36, 50, 67}) estrelas(l, c, 10);
        estrelas(52, 2, 20);
        estrelas(52, 53, 10);
        estrelas(52, 63, 2);
        estrelas(52, 67, 10);
        estrelas(54, 2, 20);
        estrelas(54, 44, 20);
        estrelas(54, 63, 2);
        estrelas(54, 67, 10);
        estrelas(56, 2, 2);
        for (int c : {15, 33, 44, 57, 71}) estrelas(56, c, 10);
        p.Imp(65, 13, "Folha " + fmt("00", folha) + " / " + fmt("00", folhas) + " - Continua...");
        stub();
        p.Novapagina();
        cabecalho(true);
        linha = 24;
        linhasPagina = 0;
    }

    void produto(data::Query& i)
    {
        auto c12 = [&](int coluna, const std::string& t) { p.ImpF(linha, coluna, t, {Fonte::comp12}); };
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

    void linhaDaConsulta(data::Query& i)
    {
        double total = i.fieldByName("TOTAL_ITEM").asFloat();
        auto valor = [&] {
            if (total > 0) p.ImpF(linha, 65, dinheiro(total), {Fonte::comp12});
        };
        if (!i.fieldByName("CODIGO_PRODUTO").isNull()) {
            produto(i);
        } else if (!i.fieldByName("OBSERVACAO_CORPO").isNull()) {
            p.ImpF(linha, 2, U_KALDO::TextoEmLinhaUnica(texto(i, "OBSERVACAO_CORPO")), {Fonte::comp17});
            double suframa = i.fieldByName("DESCONTO_SUFRAMA").asFloat();
            if (suframa != 0) p.ImpF(linha, 65, dinheiro(suframa), {Fonte::comp12});
        } else if (i.fieldByName("TIPO").asFloat() == 3) {
            // The seal number goes on the invoice of the first order loaded only.
            if (num("ORDEM_CARREGAMENTO") == num("MENOR_ORDEM_CARREGAMENTO")) {
                p.ImpF(linha, 8, texto(i, "DESCRICAO", 40), {Fonte::comp12});
                valor();
            }
        } else {
            p.ImpF(linha, 8, texto(i, "DESCRICAO", 40), {Fonte::comp12});
            valor();
        }
    }

    void itens()
    {
        auto& i = j.Q_Item_Nota;
        i.close();
        i.sql.clear();
        i.sql = j.Q_Item_Nota_Zentrel.sql;
        i.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        i.open();
        registros = 0;
        for (i.first(); !i.eof(); i.next()) ++registros;
        folhas = (registros + LINHAS_FOLHA - 1) / LINHAS_FOLHA;
        linha = 24;
        for (i.first(); !i.eof(); i.next()) {
            ++linha;
            if (transportePendente && transportado > 0) {
                p.ImpF(linha, 8, "DE TRANSPORTE" + std::string(43, '.'), {Fonte::comp12});
                p.ImpF(linha, 65, dinheiro(transportado), {Fonte::comp12});
                transportePendente = false;
                ++linha;
            }
            ++linhasPagina;
            linhaDaConsulta(i);
            transportado += i.fieldByName("TOTAL_ITEM").asFloat();
            if (linhasPagina >= LINHAS_FOLHA && registros > LINHAS_FOLHA && i.recNo() < registros) continua();
        }
    }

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

    void notaIcms()
    {
        if (num("VENDA_ORGAO_PUBLICO") != 0) {
            auto icms = U_KALDO::detail::abre({SQL_ICMS_ORGAO_PUBLICO},
                                              {{"sequencial_nota_saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
            if (!icms->isEmpty() && icms->fieldByName("VALOR_ICMS").asFloat() > 0)
                p.ImpF(linha, 2, "Valor do ICMS descontado R$ " + fmt("#,###,##0.00", icms->fieldByName("VALOR_ICMS").asFloat()),
                       {Fonte::comp12});
            return;
        }
        auto bases = U_KALDO::detail::abre({SQL_BASES_REDUZIDAS},
                                           {{"sequencial_nota_saida", q().fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        bool primeira = true;
        for (bases->first(); !bases->eof(); bases->next(), primeira = false) {
            p.ImpF(linha, primeira ? 2 : 27, texto(*bases, "observacao"), {Fonte::comp17});
            p.ImpF(linha, primeira ? 15 : 40, dinheiro(bases->fieldByName("base_calculo").asFloat()), {Fonte::comp17});
        }
    }

    void totais()
    {
        auto imp = [&](int l, int c, double v) { p.Imp(l, c, dinheiro(v)); };
        imp(47, 3, num("BASE_ICMS"));
        imp(47, 20, num("IMPOSTO_ICMS"));
        imp(47, 70, num("total_produtos"));
        std::string frete = caixaFrete(j);
        p.Imp(49, 3, AlinhaDireita(frete, 10));
        imp(49, 36, num("despesas_acessorias"));
        imp(49, 50, num("VALOR_TOTAL_IPI"));
        imp(49, 70, num("valor_total"));
        p.Imp(52, 2, texto(q(), "razao_social_transportadora"));
        p.Imp(52, 50, texto(q(), "tipo_frete"));
        p.ImpF(52, 53, texto(q(), "PLACA_VEICULO"), {Fonte::comp12});
        p.Imp(52, 65, cgcTransportadora(q()));
        p.Imp(54, 2, texto(q(), "endereco_transportadora"));
        p.Imp(54, 44, texto(q(), "cidade_transportadora"));
        p.Imp(54, 63, texto(q(), "uf_transportadora"));
        std::string inscricao = texto(q(), "inscricao_estadual_transp");
        if (!inscricao.empty() && inscricao != "0") p.Imp(54, 66, inscricao);
        p.Imp(56, 6, texto(q(), "quantidade_volumes"));
        p.Imp(56, 19, texto(q(), "especie_volumes"));
        p.Imp(56, 33, texto(q(), "marca"));
        if (texto(q(), "tipo_pessoa") == "E") p.Imp(56, 56, direita("###.00", num("peso_bruto"), 10));
        p.Imp(56, 70, direita("###.00", num("peso_liquido"), 10));
        p.ImpF(57, 13, "Vendedor: " + texto(q(), "NOME_FANTASIA_REPRESENTANTE", 30) + texto(q(), "FONE_REPRESENTANTE"),
               {Fonte::comp17});
        p.ImpF(58, 7, texto(q(), "Numero_Pedido"), {Fonte::comp17});
        p.ImpF(58, 28, texto(q(), "codigo_representante"), {Fonte::comp17});
        p.Imp(58, 35, "Seq." + fmt("000", num("ORDEM_CARREGAMENTO")));
    }

    void classificacoes()
    {
        if (folhas > 1) ++linha;
        auto c = classificacoesDaNota(q(), "6197");
        const int colunas[4] = {2, 18, 34, 50};
        for (std::size_t n = 0; n < c.size() && n < 8; ++n)
            p.ImpF(linha + int(n / 4), colunas[n % 4], c[n].first + "-" + c[n].second, {Fonte::comp17});
    }

    void fechamento(const data::Value& tipoFrete)
    {
        linha = 59;
        notaIcms();
        ++linha;
        auto& o = j.Q_Observacao;
        o.close();
        o.sql.clear();
        o.sql = j.Q_Observacao_MetodoC.sql;
        o.paramByName("sequencial_nota_saida").setValue(q().fieldValue("SEQUENCIAL_NOTA_SAIDA"));
        o.open();
        if (num("total_produtos") != num("BASE_ICMS"))
            for (o.first(); !o.eof(); o.next()) Imprime_Observacao(o.fieldByName("OBSERVACAO").asString());
        if (folhas > 1) p.Imp(37, 8, PORTARIA);
        abreFrete(j, q().fieldValue("SEQUENCIAL_NOTA_SAIDA"), tipoFrete);
        totais();
        if (folhas > 1) p.Imp(65, 13, "Folha " + fmt("00", folhas) + " / " + fmt("00", folhas));
        classificacoes();
        stub();
    }

    void imprimeNota()
    {
        portaDoTipoFaturamento(j, p);
        p.Abrir();
        p.Setup();
        j.numero_nota_inicial = num("nota_saida");
        linhasPagina = 0;
        folha = 0;
        transportePendente = false;
        transportado = 0;
        cabecalho(false);
        isento = isentoSuframa(q());
        duplicatas();
        itens();
        data::Value tipoFrete;
        if (!j.Q_Item_Nota.isEmpty()) {
            j.Q_Item_Nota.last();
            tipoFrete = j.Q_Item_Nota.fieldValue("tipo_frete");
        }
        fechamento(tipoFrete);
        // The invoice is marked once its job ended printed, also from the preview.
        p.Fechar();
        if (p.lastJobPrinted() && !jaImpressa(q())) marcaPropria(j, Serie::ControlaNumeracao);
    }
};

} // namespace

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
    Zentrel layout{j, p};
    for (; !q.eof(); q.next()) layout.imprimeNota();
    q.close();
}

BRENVO_ENTRADA_NOTA_SAIDA(ex_impressao_nota_saida_zentrel, Impressao_Nota_Saida_Zentrel)

} // namespace printing
