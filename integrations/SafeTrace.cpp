/*
 * Builds, stores and sends the XML documents that tell an outside web service which boxes each
 * order of a load list holds and which slaughtered animals stand behind them. EnviaSafeTrace
 * drives the run: it checks the company's parameters, lists the participating orders, loads each
 * one through CarregaRomaneioSafeTrace, saves the XML when asked to, and then sends what the
 * database holds for that order. Loading goes from the order to its boxes, and from their boning
 * lots back to the quarters, animals, purchase orders and farms. A failure marks the load list,
 * sends a notification and reaches the caller as one exception.
 */
#include "integrations/SafeTrace.h"

#include <cctype>
#include <memory>

#include "framework/routines/Sessao.h"
#include "integrations/Gravacao.h"
#include "integrations/U_Notify.h"
#include "platform/data/Links.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"
#include "platform/ui/Driver.h"

namespace integrations {

namespace {

// The defaults count: a company without a parameter row gets this struct untouched, and ativo =
// false makes EnviaSafeTrace leave quietly.
struct Parametros {
    bool ativo = false;
    std::string url, usuario, senha, destinatario;
    data::Value idAutoTexto;
};

// Only a flag equal to 1 turns the integration on. User and password are trimmed here so that
// values made of blanks come out empty and are refused by the checks in EnviaSafeTrace.
// idAutoTexto stays a data::Value because it is passed on unread, as the parameter of the query
// for the notification text.
Parametros parametros(int empresa) {
    data::Query q;
    q.sql = {"/*PRG# 4406*/ SELECT INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, HOST_SAFE_TRACE, USUARIO_SAFE_TRACE,",
             "       SENHA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE, ID_AUTO_TEXTO_SAFE_TRACE",
             "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"};
    q.paramByName("codigo_empresa").setInteger(empresa);
    q.open();
    Parametros p;
    if (q.isEmpty()) return p;
    p.ativo = q.fieldByName("INTEGRA_SAFE_TRACE").asInteger() == 1;
    p.url = q.fieldByName("URL_SAFE_TRACE").asString();
    p.usuario = rtl::trim(q.fieldByName("USUARIO_SAFE_TRACE").asString());
    p.senha = rtl::trim(q.fieldByName("SENHA_SAFE_TRACE").asString());
    p.destinatario = q.fieldByName("DESTINATARIO_SAFE_TRACE").asString();
    p.idAutoTexto = q.fieldByName("ID_AUTO_TEXTO_SAFE_TRACE").value();
    return p;
}

// Orders of the load list whose company sends and whose client (or one of the same head
// office) takes part.
std::unique_ptr<data::Query> consultaPedidos(double romaneio, double pedido) {
    // A pedido of 0 switches the order filter off: 0 lists the load list's participating orders,
    // 512 would list order 512 alone, and just when it belongs to this load list. Clients are
    // grouped by NVL(CGC_MATRIZ, CGC), so a head office, which has no CGC_MATRIZ of its own,
    // matches its branches through its own CGC. EnviaSafeTrace uses the 0 form to find the orders
    // and CarregaRomaneioSafeTrace the other to load one.
    auto q = std::make_unique<data::Query>();
    q->sql = {"/*PRG# 4406*/ SELECT pd.SEQUENCIAL_PEDIDO, pr.DESTINATARIO_SAFE_TRACE, e.SIF",
              "  FROM KALDO_VEN.PEDIDO pd",
              "  JOIN KALDO_VEN.PARAMETROS pr ON pr.CODIGO_EMPRESA = pd.CODIGO_EMPRESA",
              "  JOIN KALDO_FIS.EMPRESA e ON e.CODIGO_EMPRESA = pd.CODIGO_EMPRESA",
              "  JOIN KALDO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE",
              " WHERE pd.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
              "   AND (:SEQUENCIAL_PEDIDO = 0 OR pd.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)",
              "   AND NVL(pr.INTEGRA_SAFE_TRACE, 0) = 1",
              "   AND EXISTS (SELECT 1 FROM KALDO_FIN.CLIENTE c2",
              "                WHERE NVL(c2.CGC_MATRIZ, c2.CGC) = NVL(cl.CGC_MATRIZ, cl.CGC) AND c2.ATIVO_SAFE_TRACE = 1)",
              " ORDER BY pd.SEQUENCIAL_PEDIDO"};
    q->paramByName("SEQUENCIAL_ROMANEIO").setFloat(romaneio);
    q->paramByName("SEQUENCIAL_PEDIDO").setFloat(pedido);
    q->open();
    return q;
}

// An instant as its UTC time; a day as that day.
std::string data(const data::Field& f, const char* mascara) {
    // A null date becomes an empty text, without the " UTC" suffix. This function shares its name
    // with the namespace data; data::Field still resolves because a name before :: is looked up
    // among namespaces and types, not functions.
    if (f.isNull()) return {};
    return rtl::formatDateTime(mascara, rtl::utcOf(f.asDateTime()), rtl::brazilianFormatSettings()) + " UTC";
}
// The separators are quoted in the mask so that they are written as they stand and not replaced by
// those of the regional settings. The minutes are nn, since mm is the month.
std::string dataHora(const data::Field& f) { return data(f, "yyyy'-'mm'-'dd' 'hh':'nn':'ss"); }
// The suffix is added here too, giving for instance "2024-03-05 UTC". The date printed is that of
// the converted instant: a midnight three hours behind UTC becomes 03:00 of the same date, so a
// field without a time of day keeps its day.
std::string dia(const data::Field& f) { return data(f, "yyyy'-'mm'-'dd"); }

// "9G990D000": three decimals, "." decimal and "," group mark.
std::string peso(const data::Field& f) {
    // Works on a copy of the Brazilian settings and swaps the two separators, so the document does
    // not follow the decimal comma. 1234.5 gives "1,234.500" and 0.5 gives "0.500".
    rtl::FormatSettings fs = rtl::brazilianFormatSettings();
    fs.decimalSeparator = '.';
    fs.thousandSeparator = ',';
    return rtl::trim(rtl::formatFloat("#,##0.000", f.asFloat(), fs));
}

// Takes plain digits, 1 to 18 of them after trimming; an empty text, a sign, a letter or a longer
// number raises ConvertError with the text as it came. The limit of 18 keeps stoll from
// overflowing, as the largest 64-bit value has 19 digits. Leading zeros are lost: "00789" gives
// 789. The cast to unsigned char is needed because isdigit is undefined for negative values, which
// accented letters can have.
std::int64_t inteiro64(const std::string& texto) {
    std::string t = rtl::trim(texto);
    bool ok = !t.empty() && t.size() <= 18;
    for (char c : t) ok = ok && std::isdigit(static_cast<unsigned char>(c));
    if (!ok) throw rtl::ConvertError::integer(texto);
    return std::stoll(t);
}

// Strips the punctuation of a tax number before inteiro64 reads it: "12.345/0001" gives
// "123450001". A text without digits gives an empty string, which inteiro64 then refuses, so a
// missing tax number ends the loading of the order.
std::string soNumeros(const std::string& s) {
    std::string r;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c))) r += c;
    return r;
}

// ROWNUM = 1 stops the count at the first row, so the answer is 0 or 1 and a large table is not
// read through. It tells whether this database has slaughter records of its own, which decides in
// caixas where a box's slaughter date and SIF come from.
bool abateProprio() {
    data::Query q;
    q.sql = {"/*PRG# 4406*/ SELECT COUNT(*) QTDE FROM KALDO_PEC.REGISTRO_ABATE WHERE ROWNUM = 1"};
    q.open();
    return q.fieldByName("QTDE").asInteger() > 0;
}

// Gives one entry per lot and outgoing invoice of the order. The join to NOTA_SAIDA is an inner
// one: an order not yet invoiced yields an empty vector, and 3 lots under 2 invoices would yield 6
// entries. The outer joins keep a box whose material, production order or reception item is
// absent. DATA_MATERIA_PRIMA and SIF_MATERIA_PRIMA come from the reception item when the lot has
// one, otherwise from the production order, with the lot's own slaughter date going first in both
// cases.
std::vector<caixa> caixas(double pedido, const std::string& numeroPedido, bool abate) {
    data::Query q;
    q.sql = {"/*PRG# 4406*/ SELECT ipl.PESO, lt.NUMERO_CAIXA, lt.DATA_PRODUCAO, lt.DATA_ABATE, lt.CODIGO_SIF,",
             "       lt.ID_PALLET_EXPEDICAO, pr.DESCRICAO, ns.NOTA_SAIDA, cl.CGC,",
             "       NVL((SELECT MIN(TRIM(ean.CODIGO_EAN)) FROM KALDO_VEN.PRODUTO_EAN ean",
             "             WHERE ean.CODIGO_PRODUTO = KALDO.SO_NUMERO(pr.CODIGO_PRODUTO)",
             "               AND ean.CODIGO_EMPRESA = pd.CODIGO_EMPRESA AND TO_CHAR(ean.PADRAO) = '13'),",
             "           m.CODIGO_BARRA) CODIGO_BARRAS,",
             "       CASE WHEN lt.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN NVL(lt.DATA_ABATE, op.DATA_ABATE)",
             "            ELSE NVL(lt.DATA_ABATE, irp.DATA_ABATE) END DATA_MATERIA_PRIMA,",
             "       CASE WHEN lt.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN op.SIF ELSE irp.SIF END SIF_MATERIA_PRIMA",
             "  FROM KALDO_VEN.ITEM_PEDIDO ip",
             "  JOIN KALDO_VEN.PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = ip.SEQUENCIAL_PEDIDO",
             "  JOIN KALDO_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.SEQUENCIAL_ITEM_PEDIDO = ip.SEQUENCIAL_ITEM_PEDIDO",
             "  JOIN KALDO_PCP.LOTE_ENTRADA lt ON lt.ID_LOTE = ipl.ID_LOTE",
             "  JOIN KALDO_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = ip.SEQUENCIAL_PRODUTO",
             "  LEFT JOIN KALDO_MAT.MATERIAL m ON m.CODIGO_MATERIAL = pr.CODIGO_MATERIAL",
             "  JOIN KALDO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE",
             "  JOIN KALDO_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_PEDIDO = pd.SEQUENCIAL_PEDIDO",
             "  LEFT JOIN KALDO_PCP.ORDEM_PRODUCAO op ON op.ID_ORDEM_PRODUCAO = lt.ID_ORDEM_PRODUCAO",
             "  LEFT JOIN KALDO_VEN.ITEM_RECEPCAO_PRODUTO irp",
             "    ON irp.ID_ITEM_RECEPCAO_PRODUTO = lt.ID_ITEM_RECEPCAO_PRODUTO",
             " WHERE ip.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
             " ORDER BY ns.NOTA_SAIDA, lt.NUMERO_CAIXA, lt.ID_LOTE"};
    q.paramByName("SEQUENCIAL_PEDIDO").setFloat(pedido);
    q.open();
    std::vector<caixa> out;
    for (q.first(); !q.eof(); q.next()) {
        caixa c;
        c.codigoArquivo = 2;
        // rtl::copy counts from 1, so this keeps the first 10 characters. The cuts to 13, 25 and
        // 15 below work alike, and longer texts are shortened without an error.
        c.numeroPedido = rtl::copy(numeroPedido, 1, 10);
        // The bar code is the lowest EAN marked '13' for the product in the order's company, or
        // the material's code when there is none. It must consist of digits: a box with an empty
        // or lettered code raises here and the whole order fails to load.
        c.codigoProduto = inteiro64(rtl::copy(q.fieldByName("CODIGO_BARRAS").asString(), 1, 13));
        c.nomeProduto = rtl::copy(q.fieldByName("DESCRICAO").asString(), 1, 25);
        c.pesoLiquidoProduto = peso(q.fieldByName("PESO"));
        c.idCaixa = rtl::copy(q.fieldByName("NUMERO_CAIXA").asString(), 1, 15);
        c.dataDesossa = dataHora(q.fieldByName("DATA_PRODUCAO"));
        // With slaughter records of its own, the plant reports the date and SIF written on the lot
        // itself; without them, those of the raw material, worked out by the query's CASE columns.
        if (abate) {
            c.loteDesossa.inter = dia(q.fieldByName("DATA_ABATE"));
            c.sifFrigorifico = q.fieldByName("CODIGO_SIF").asString();
        } else {
            c.loteDesossa.inter = dia(q.fieldByName("DATA_MATERIA_PRIMA"));
            c.sifFrigorifico = q.fieldByName("SIF_MATERIA_PRIMA").asString();
        }
        c.numeroNota = q.fieldByName("NOTA_SAIDA").asString();
        c.palete = q.fieldByName("ID_PALLET_EXPEDICAO").asString();
        // The client's CGC is reduced to digits first, since inteiro64 would reject its dots,
        // slash and dash.
        c.cnpjDestino = inteiro64(soNumeros(q.fieldByName("CGC").asString()));
        out.push_back(std::move(c));
    }
    return out;
}

// The tables of the entry query's template that hold the slaughter rows: in another unit's
// database, read over its link, when the lots were boned from what that unit sent.
// `ligacao` is the suffix after each of their names ("" or "@" and the link).
struct Abate {
    // Holds the "@" as well as the name, because operator() merely appends it: with "@NORTE",
    // "KALDO_PEC.GTA" becomes "KALDO_PEC.GTA@NORTE". It ends up in the statement's text and cannot
    // be a bound parameter, so a link must have passed the name check in ligacaoDaUnidade.
    std::string ligacao;
    std::string operator()(const char* tabela) const { return std::string(tabela) + ligacao; }
};

// The columns of one slaughter row behind a boning lot: TP the boning lot, F its family, PD
// its weighing and LE the quarter's lot that it weighed.
std::string colunasEntrada(const Abate& a) {
    // The order of these columns is part of the contract. The branches in entradas are joined by
    // UNION, which pairs columns by position, and sorted by the positions 1, 11, 4 and 6: boning
    // lot, weighing, animal's sequence and BANDA. A column put in before the eleventh would shift
    // that sort. The MAX subqueries return a single invoice, GTA and species group per purchase
    // order, so several of them do not multiply the rows. The FROM clause that follows must supply
    // each alias used here.
    return "SELECT TP.ID_TABELA_PCP NUMERO_PEDIDO, LA.DATA_ABATE, LA.SEQUENCIA LOTE_ABATE,"
           "       RA.SEQUENCIAL_ABATE SEQUENCIAL_ABATE_LOTE, RA.SEXO, Q.BANDA, RA.QTDE_DENTES,"
           "       QC.DESCRICAO ACABAMENTO, NVL(CP.PESO1, CP.PESO2) PESO_CARCACA_QUENTE,"
           "       PD.DATA_MOVIMENTO DATA_DESOSSA, PD.ID_PESAGEM_DESOSSA LOTE_DESOSSA, F.DESCRICAO NOME_QUARTO,"
           "       E.SIF SIF_FRIGORIFICO, E.RAZAO_SOCIAL RAZAO_SOCIAL_FRIGORIFICO, E.CGC CNPJ_FRIGORIFICO,"
           "       E.UF UF_FRIGORIFICO, E.CIDADE MUNICIPIO_FRIGORIFICO, PRR.DESCRICAO NOME_PROPRIEDADE,"
           "       CASE WHEN PRR.CNPJ_PROPRIEDADE IS NOT NULL THEN PRR.DESCRICAO ELSE ET.NOME END RAZAO_SOCIAL_PROPRIEDADE,"
           "       NVL(PRR.CNPJ_PROPRIEDADE, ET.CPF_CNPJ) CNPJ_PROPRIEDADE, CD.UF UF_PROPRIEDADE,"
           "       CD.DESCRICAO MUNICIPIO_PROPRIEDADE, CD.LATITUDE LATITUDE_PROPRIEDADE,"
           "       CD.LONGITUDE LONGITUDE_PROPRIEDADE, PRR.NIRF NIRF_PROPRIEDADE, PRR.NUMERO_CAR CAR,"
           "       PRR.ID_PROPRIEDADE_RURAL CODIGO_PROPRIEDADE,"
           "       (SELECT MAX(NFP.NUMERO) FROM " + a("KALDO_PEC.NOTA_FISCAL_PRODUTOR") + " NFP"
           "         WHERE NFP.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) NF_PROPRIEDADE,"
           "       (SELECT MAX(G.NUMERO_GTA) FROM " + a("KALDO_PEC.GTA") + " G"
           "          JOIN " + a("KALDO_PEC.RECEBIMENTO_GADO") + " RG ON RG.ID_RECEBIMENTO_GADO = G.ID_RECEBIMENTO_GADO"
           "         WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) GTA,"
           "       LE.CODIGO_SIF SIF_DESOSSA,"
           "       (SELECT MAX(GE.DESCRICAO) FROM " + a("KALDO_PEC.ITEM_RECEBIMENTO_GADO") + " IRG"
           "          JOIN " + a("KALDO_PEC.RECEBIMENTO_GADO") + " RG ON RG.ID_RECEBIMENTO_GADO = IRG.ID_RECEBIMENTO_GADO"
           "          JOIN " + a("KALDO_PEC.ESPECIE_GADO") + " EG ON EG.ID_ESPECIE_GADO = IRG.ID_ESPECIE_GADO"
           "          JOIN " + a("KALDO_PEC.GRUPO_ESPECIE") + " GE ON GE.ID_GRUPO_ESPECIE = EG.ID_GRUPO_ESPECIE"
           "         WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) TIPO_PROTEINA";
}

// The slaughter tables behind the quarter Q: the animal, its lot, purchase order and farm.
std::string abateDoQuarto(const Abate& a) {
    // Must follow a join that defines LE. QUARTEIO is read without the link suffix, so the quarter
    // is looked up in this database even when the animal is read from another unit's. These are
    // inner joins: a weighed lot without a quarter drops out, and it is the last branch of
    // entradas that picks such lots up.
    return "  JOIN KALDO_PCP.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO"
           "  JOIN " + a("KALDO_PEC.REGISTRO_ABATE") + " RA ON RA.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE"
           "  JOIN " + a("KALDO_PEC.LOTE_ABATE") + " LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE"
           "  JOIN " + a("KALDO_PEC.ORDEM_COMPRA_GADO") + " OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO"
           "  JOIN " + a("KALDO_PEC.PROPRIEDADE_RURAL") + " PRR ON PRR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL";
}
// The outer joins keep an animal that has no carcass weighing or quality grade. The weighing is
// restricted to BANDA = 1, so a second half's record does not double the row. The company is taken
// from the slaughter record, which makes E the plant that slaughtered, not the one that ships the
// order.
std::string pesagemAbate(const Abate& a) {
    return "  LEFT JOIN " + a("KALDO_PEC.CARCACA_PESAGEM") + " CP ON CP.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE AND CP.BANDA = 1"
           "  LEFT JOIN " + a("KALDO_PEC.QUALIDADE_CARCACA") + " QC ON QC.ID_QUALIDADE_CARCACA = RA.ID_QUALIDADE_CARCACA"
           "  JOIN " + a("KALDO_FIS.EMPRESA") + " E ON E.CODIGO_EMPRESA = RA.CODIGO_EMPRESA";
}
// The boning lots of the order's boxes.
constexpr const char* kLotesDoPedido =
    "(SELECT lt.ID_TABELA_PCP FROM KALDO_VEN.ITEM_PEDIDO ip"
    "   JOIN KALDO_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.SEQUENCIAL_ITEM_PEDIDO = ip.SEQUENCIAL_ITEM_PEDIDO"
    "   JOIN KALDO_PCP.LOTE_ENTRADA lt ON lt.ID_LOTE = ipl.ID_LOTE"
    "  WHERE ip.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// The lot template: the slaughter rows of the quarters that the order's boning lots weighed.
std::vector<std::string> loteDoAbate(const Abate& a) {
    // Returns the text in pieces, since the caller adds it twice when there is a link: once for
    // the local tables and once for the linked ones. Boning tables stay local in both; just the
    // names passed through `a` change. Address and owner are outer joins, so a farm without a
    // known CEP keeps its row, with empty city columns.
    return {colunasEntrada(a),
            "  FROM KALDO_PCP.TABELA_PCP TP",
            "  JOIN KALDO_PCP.FAMILIA F ON F.ID_FAMILIA = TP.ID_FAMILIA",
            "  JOIN KALDO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = TP.ID_ORDEM_PRODUCAO",
            "  JOIN KALDO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO",
            "  JOIN KALDO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE = PD.ID_LOTE",
            abateDoQuarto(a),
            "  LEFT JOIN " + a("KALDO_VEN.ENTIDADE") + " ET ON ET.ID_ENTIDADE = PRR.ID_ENTIDADE",
            "  LEFT JOIN " + a("KALDO_FIN.CEP") + " CEP ON CEP.CEP = PRR.CEP",
            "  LEFT JOIN " + a("KALDO_FIN.CIDADE") + " CD ON CD.ID_CIDADE = CEP.CODIGO_CIDADE",
            pesagemAbate(a),
            std::string(" WHERE TP.ID_TABELA_PCP IN ") + kLotesDoPedido};
}

// The link of the unit that sent the received lots the order's boning lots consumed (the first
// one), "" when none did: those of the quarters a boning weighed, directly or through an
// earlier boning of an intermediate product.
std::string ligacaoDaUnidade(double pedido) {
    // Shared by both halves of the UNION below, so that each looks at weighed lots that have a
    // quarter. The box numbers of those lots are then matched with CONSISTENCIA_ITEM_RECEPCAO,
    // whose origin company leads to the unit and its DBLINK.
    const std::string quartos = " JOIN KALDO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE = PD.ID_LOTE AND LE.ID_QUARTEIO IS NOT NULL";
    data::Query q;
    q.sql = {"/*PRG# 4406*/ SELECT DISTINCT U.DBLINK FROM KALDO.UNIDADE U",
             "  JOIN KALDO_VEN.CONSISTENCIA_ITEM_RECEPCAO CR ON CR.CODIGO_EMPRESA_ORIGEM = U.CODIGO_EMPRESA",
             " WHERE U.DBLINK IS NOT NULL AND CR.NUMERO_CAIXA IN (",
             "   SELECT LE.NUMERO_CAIXA FROM KALDO_PCP.TABELA_PCP TP",
             "     JOIN KALDO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = TP.ID_ORDEM_PRODUCAO" + quartos,
             std::string("    WHERE TP.ID_TABELA_PCP IN ") + kLotesDoPedido,
             "   UNION",
             "   SELECT LE.NUMERO_CAIXA FROM KALDO_PCP.TABELA_PCP TPF",
             "     JOIN KALDO_PEC.PESAGEM_DESOSSA PDF ON PDF.ID_ORDEM_PRODUCAO = TPF.ID_ORDEM_PRODUCAO",
             "     JOIN KALDO_PCP.LOTE_ENTRADA LI ON LI.ID_LOTE = PDF.ID_LOTE AND LI.ID_QUARTEIO IS NULL",
             "     JOIN KALDO_PCP.TABELA_PCP TP ON TP.ID_TABELA_PCP = LI.ID_TABELA_PCP",
             "     JOIN KALDO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = TP.ID_ORDEM_PRODUCAO" + quartos,
             std::string("    WHERE TPF.ID_TABELA_PCP IN ") + kLotesDoPedido + ")",
             " ORDER BY 1"};
    q.paramByName("SEQUENCIAL_PEDIDO").setFloat(pedido);
    q.open();
    // An empty answer means that no linked unit was involved, and entradas then leaves its linked
    // branch out. With several links the sort decides: of "NORTE" and "SUL", "NORTE" is used.
    if (q.isEmpty()) return {};
    const std::string link = rtl::trim(q.fieldByName("DBLINK").asString());
    // the unit's link goes into the statement's text: it must be a name, nothing else
    if (!data::validLinkName(link))
        throw rtl::Exception("o DBLINK \"" + link + "\" da unidade não é um nome de ligação (só letras, números e _)");
    return link;
}

// The slaughter rows behind the order's boning lots: those of the quarters that the boning
// weighed, on the plant's own tables and, for lots another unit sent, on that unit's over its
// link (the same lot once); and, for a boning of an intermediate product (its lot has no
// quarter), those of the earlier boning of the quarters that produced that lot.
void entradas(double pedido, struct pedido& p) {
    // Builds one statement of two or three branches and turns each row into an entrada of `p`. The
    // parameter's type is written `struct pedido` because the number before it is also called
    // pedido and hides the type's name.
    data::Query q;
    q.sql = {"/*PRG# 4406*/ "};
    for (const std::string& l : loteDoAbate(Abate{})) q.sql.add(l);
    // The link is fetched before the statement is complete, as it decides whether the middle
    // branch exists. UNION, unlike UNION ALL, removes rows equal in every column.
    if (const std::string link = ligacaoDaUnidade(pedido); !link.empty()) {
        q.sql.add(" UNION");
        for (const std::string& l : loteDoAbate(Abate{"@" + link})) q.sql.add(l);
    }
    const Abate proprio;
    // The branch for intermediate products: TPF is the boning of the order's box, LI the weighed
    // lot without a quarter, and TP the earlier boning that produced LI. From TP on, the aliases
    // mean the same as in the lot template, so the shared column list fits. It reads the plant's
    // own tables alone, takes the owner from the purchase order and requires a known CEP and city.
    // The ORDER BY must stay last, because it sorts the result of the whole UNION.
    for (const std::string& l : {std::string(" UNION"), colunasEntrada(proprio),
                                 std::string("  FROM KALDO_PCP.TABELA_PCP TPF"),
                                 std::string("  JOIN KALDO_PEC.PESAGEM_DESOSSA PDF ON PDF.ID_ORDEM_PRODUCAO = TPF.ID_ORDEM_PRODUCAO"),
                                 std::string("  JOIN KALDO_PCP.LOTE_ENTRADA LI ON LI.ID_LOTE = PDF.ID_LOTE AND LI.ID_QUARTEIO IS NULL"),
                                 std::string("  JOIN KALDO_PCP.TABELA_PCP TP ON TP.ID_TABELA_PCP = LI.ID_TABELA_PCP"),
                                 std::string("  JOIN KALDO_PCP.FAMILIA F ON F.ID_FAMILIA = TP.ID_FAMILIA"),
                                 std::string("  JOIN KALDO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = TP.ID_ORDEM_PRODUCAO"),
                                 std::string("  JOIN KALDO_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO"),
                                 std::string("  JOIN KALDO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE = PD.ID_LOTE"),
                                 abateDoQuarto(proprio),
                                 std::string("  LEFT JOIN KALDO_VEN.ENTIDADE ET ON ET.ID_ENTIDADE = OC.ID_ENTIDADE_PROPRIETARIO"),
                                 std::string("  JOIN KALDO_FIN.CEP CEP ON CEP.CEP = PRR.CEP"),
                                 std::string("  JOIN KALDO_FIN.CIDADE CD ON CD.ID_CIDADE = CEP.CODIGO_CIDADE"),
                                 pesagemAbate(proprio),
                                 std::string(" WHERE TPF.ID_TABELA_PCP IN ") + kLotesDoPedido,
                                 std::string(" ORDER BY 1, 11, 4, 6")})
        q.sql.add(l);
    q.paramByName("SEQUENCIAL_PEDIDO").setFloat(pedido);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        entrada e;
        e.codigoArquivo = 1;
        // This is the number of the boning lot (TP.ID_TABELA_PCP), not that of the sales order,
        // which is kept in p.numeroPedido.
        e.numeroPedido = q.fieldByName("NUMERO_PEDIDO").asString();
        e.dataAbate = dataHora(q.fieldByName("DATA_ABATE"));
        e.loteAbate = q.fieldByName("LOTE_ABATE").asString();
        e.sequencialAbateLote = q.fieldByName("SEQUENCIAL_ABATE_LOTE").asString();
        e.sexo = q.fieldByName("SEXO").asString();
        e.idBanda = q.fieldByName("BANDA").asString();
        e.qtdeDentes = static_cast<int>(q.fieldByName("QTDE_DENTES").asInteger());
        e.acabamento = q.fieldByName("ACABAMENTO").asString();
        e.pesoCarcacaQuente = peso(q.fieldByName("PESO_CARCACA_QUENTE"));
        e.dataDesossa = dataHora(q.fieldByName("DATA_DESOSSA"));
        e.loteDesossa = q.fieldByName("LOTE_DESOSSA").asString();
        e.nomeQuarto = q.fieldByName("NOME_QUARTO").asString();
        e.sifFrigorifico = q.fieldByName("SIF_FRIGORIFICO").asString();
        e.razaosocialFrigorifico = q.fieldByName("RAZAO_SOCIAL_FRIGORIFICO").asString();
        e.cnpjFrigorifico = inteiro64(soNumeros(q.fieldByName("CNPJ_FRIGORIFICO").asString()));
        e.ufFrigorifico = q.fieldByName("UF_FRIGORIFICO").asString();
        e.municipioFrigorifico = q.fieldByName("MUNICIPIO_FRIGORIFICO").asString();
        e.nomePropriedade = q.fieldByName("NOME_PROPRIEDADE").asString();
        e.razaoSocialPropriedade = q.fieldByName("RAZAO_SOCIAL_PROPRIEDADE").asString();
        // The farm's own number is preferred and the owner's CPF or CNPJ stands in for it. If
        // neither holds a digit, inteiro64 raises and the order is not loaded.
        e.cnpjPropriedade = inteiro64(soNumeros(q.fieldByName("CNPJ_PROPRIEDADE").asString()));
        e.ufPropriedade = q.fieldByName("UF_PROPRIEDADE").asString();
        e.nirfPropriedade = q.fieldByName("NIRF_PROPRIEDADE").asString();
        e.municipioPropriedade = q.fieldByName("MUNICIPIO_PROPRIEDADE").asString();
        e.latitudePropriedade = q.fieldByName("LATITUDE_PROPRIEDADE").asString();
        e.longitudePropriedade = q.fieldByName("LONGITUDE_PROPRIEDADE").asString();
        e.CAR = q.fieldByName("CAR").asString();
        e.codPropriedade = q.fieldByName("CODIGO_PROPRIEDADE").asString();
        e.nfPropriedade = q.fieldByName("NF_PROPRIEDADE").asString();
        e.GTA = q.fieldByName("GTA").asString();
        e.sifDesossa = q.fieldByName("SIF_DESOSSA").asString();
        // The order has a single protein type while each row brings one, so the last row in the
        // sort order decides. Without rows the field keeps its initial value.
        p.tipoProteina = q.fieldByName("TIPO_PROTEINA").asString();
        p.entradas.push_back(std::move(e));
    }
}

// Updates the row of `chave` in `tabela`, or inserts it from `sequencia`.
void gravaDocumento(const char* tabela, const char* coluna, const char* chaveId, const char* sequencia, double chave,
                    const std::string& xml) {
    // Table, column and sequence names are joined into the text, as they cannot be bound; they
    // must therefore be constants of the program, as both callers pass them. The XML and the key
    // travel as parameters.
    data::Query u;
    u.sql = {std::string("/*PRG# 4406*/ UPDATE ") + tabela +
                 " SET XML_REMESSA = :xml, DATA_GERACAO = SYSDATE, USUARIO_GERACAO = USER",
             std::string(" WHERE ") + coluna + " = :chave"};
    u.paramByName("xml").setMemo(xml);
    u.paramByName("chave").setFloat(chave);
    ExecutaGravando(u);
    // The number of updated rows tells whether the document already existed: one or more ends
    // here, 0 goes on to the insert. Saving a load list again thus replaces its XML and leaves
    // SITUACAO as it was.
    if (u.rowsAffected() > 0) return;
    data::Query i;
    i.sql = {std::string("/*PRG# 4406*/ INSERT INTO ") + tabela + " (" + chaveId + ", " + coluna +
                 ", XML_REMESSA, DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL)",
             std::string(" VALUES (") + sequencia + ".NEXTVAL, :chave, :xml, SYSDATE, USER, 'E', 0)"};
    i.paramByName("xml").setMemo(xml);
    i.paramByName("chave").setFloat(chave);
    ExecutaGravando(i);
}

// Stores the load list's document first, then one per order in its own table. Building the text
// and saving it are tried separately for the load list, so that the message tells which of the two
// failed.
void GravaXMLSafeTrace(const romaneio& r, double sequencialRomaneio) {
    std::string texto;
    try {
        texto = GeraXMLSafeTrace(r);
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Erro na gravação do XML de Integração Safe Trace - Serialização dos dados - ") +
                             e.what());
    }
    try {
        gravaDocumento("KALDO_VEN.SAFETRACE", "SEQUENCIAL_ROMANEIO", "ID_SAFETRACE", "KALDO_VEN.SQ_SAFETRACE",
                       sequencialRomaneio, texto);
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Erro na gravação do XML de Integração Safe Trace ") + e.what());
    }
    for (const pedido& p : r.pedidos) {
        std::string doc = GeraXMLSafeTrace(p);
        try {
            // numeroPedido was filled from SEQUENCIAL_PEDIDO while loading, so turning it back
            // into a number gives the row's key.
            gravaDocumento("KALDO_VEN.SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO", "ID_SAFETRACE_PEDIDO",
                           "KALDO_VEN.SQ_SAFETRACE_PEDIDO", rtl::strToFloatDef(p.numeroPedido, 0), doc);
        } catch (const std::exception& e) {
            throw rtl::Exception(std::string("Erro na gravação do XML de Integração Safe Trace ") + e.what());
        }
    }
}

std::string ChamaEnvioXML(const std::string& url, const std::string& xml, const std::string& usuario,
                          const std::string& senha) {
    // Adds context to exceptions from the call. A refusal that the service puts in its reply is no
    // exception: it is returned as text, and EnviaSafeTrace looks for it there.
    try {
        return envioXML(url, xml, usuario, senha);
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Falha na comunicação com o WebService Safe Trace ") + e.what());
    }
}

// The stored documents of the order, each handed to the service; the replies joined.
std::string TransmiteXMLSafeTrace(const Parametros& p, double pedido, double romaneio) {
    // Reads the XML back from the table instead of taking it from memory. This is what lets
    // EnviaSafeTrace resend an earlier document without building it again, and why a new one must
    // be saved before this call. No matching row gives an empty text.
    data::Query q;
    q.sql = {"/*PRG# 4406*/ SELECT sp.XML_REMESSA FROM KALDO_VEN.SAFETRACE_PEDIDO sp",
             "  JOIN KALDO_VEN.PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = sp.SEQUENCIAL_PEDIDO",
             "  JOIN KALDO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE",
             " WHERE sp.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND pd.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
             "   AND cl.ATIVO_SAFE_TRACE = 1 AND sp.XML_REMESSA IS NOT NULL"};
    q.paramByName("SEQUENCIAL_PEDIDO").setFloat(pedido);
    q.paramByName("SEQUENCIAL_ROMANEIO").setFloat(romaneio);
    q.open();
    std::string respostas;
    for (q.first(); !q.eof(); q.next()) {
        // The separator goes in front of each reply after a non-empty text: "A" and "B" become "A,
        // B".
        if (!respostas.empty()) respostas += ", ";
        respostas += ChamaEnvioXML(p.url, q.fieldByName("XML_REMESSA").asString(), p.usuario, p.senha);
    }
    return respostas;
}

// Takes sender, subject and message from the company's auto text and completes them with fixed
// texts. If reading them fails, it shows the error and returns without raising, so that
// EnviaSafeTrace can still report the failure that led here.
void NotificaFalhaSafeTrace(const Parametros& p, const std::string& resposta, int empresa, double romaneio) {
    TNotificacoes n;
    try {
        data::Query t;
        t.sql = {"/*PRG# 4406*/ SELECT pn.REMETENTE_DEFAULT, pn.ID_PROCESSO_NOTIFICACAO, a.ASSUNTO, a.MENSAGEM",
                 "  FROM KALDO.AUTO_TEXTO a",
                 "  JOIN KALDO.PROCESSO_NOTIFICACAO pn ON pn.ID_PROCESSO_NOTIFICACAO = a.ID_PROCESSO_NOTIFICACAO",
                 " WHERE a.ID_AUTO_TEXTO = :id"};
        t.paramByName("id").setValue(p.idAutoTexto);
        t.open();
        n.remetente = t.fieldByName("REMETENTE_DEFAULT").asString();
        n.idProcesso = data::Value(t.isEmpty() ? 0 : t.fieldByName("ID_PROCESSO_NOTIFICACAO").asInteger());
        n.assunto = t.fieldByName("ASSUNTO").asString();
        n.mensagem = t.fieldByName("MENSAGEM").asString();
        data::Query s;
        s.sql = {"/*PRG# 4406*/ SELECT ID_SAFETRACE FROM KALDO_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :r"};
        s.paramByName("r").setFloat(romaneio);
        s.open();
        // Ties the notification to the load list's row in SAFETRACE, the table named in n.tabela
        // below; the key is "0" if that row was not yet written.
        n.chave = std::to_string(s.isEmpty() ? 0 : s.fieldByName("ID_SAFETRACE").asInteger());
    } catch (const std::exception& e) {
        ui::messageDlg(std::string("Erro ao gerar Notificação. Erro: ") + e.what(), ui::MsgType::Error,
                       ui::Buttons_OK);
        return;
    }
    if (n.mensagem.empty())
        n.mensagem = "Falha ao enviar o XML de Integração Safe Trace para o romanenio <SEQUENCIAL_ROMANEIO>.";
    // The service's reply follows the message text directly, whether that came from the auto text
    // or from the default above.
    n.mensagem += resposta;
    if (n.assunto.empty()) n.assunto = "Falha envio/estrutura Integração Safe Trace";
    n.destinatario = p.destinatario;
    n.tabela = "KALDO_VEN.SAFETRACE";
    n.criadaNoDia = true;
    n.codigoEmpresa = data::Value(empresa);
    // The default message contains this tag, and an auto text may use it too; here it is given the
    // number of the load list.
    n.Entidade.adicionarTag("<SEQUENCIAL_ROMANEIO>", rtl::floatToStr(romaneio));
    integrations::notificar({n});
}

// Sending also records the moment and the database user; the failure mark 'P' leaves both as the
// last sending wrote them. The row must already exist, since an update that finds none changes
// nothing.
void marcaRomaneio(double romaneio, bool enviado) {
    data::Query u;
    if (enviado)
        u.sql = {"/*PRG# 4406*/ UPDATE KALDO_VEN.SAFETRACE SET SITUACAO = 'E', DATA_ENVIO = SYSDATE, USUARIO_ENVIO = USER",
                 " WHERE SEQUENCIAL_ROMANEIO = :r"};
    else
        u.sql = {"/*PRG# 4406*/ UPDATE KALDO_VEN.SAFETRACE SET SITUACAO = 'P' WHERE SEQUENCIAL_ROMANEIO = :r"};
    u.paramByName("r").setFloat(romaneio);
    ExecutaGravando(u);
}

} // namespace

// A sequencialPedido of 0 loads each participating order of the load list, another value just that
// one. It reads and builds but saves nothing; an error in one order leaves by exception, with no
// partial result.
romaneio CarregaRomaneioSafeTrace(double sequencialRomaneio, double sequencialPedido) {
    // Asked once before the loop, because the answer depends on the database and not on the order.
    bool abate = abateProprio();
    romaneio r;
    auto q = consultaPedidos(sequencialRomaneio, sequencialPedido);
    for (q->first(); !q->eof(); q->next()) {
        pedido p;
        double seq = q->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
        p.numeroPedido = q->fieldByName("SEQUENCIAL_PEDIDO").asString();
        p.sifFrigorifico = q->fieldByName("SIF").asString();
        p.emailRetorno = q->fieldByName("DESTINATARIO_SAFE_TRACE").asString();
        p.siglaWebService = "SAFETRACE";
        p.caixas = caixas(seq, p.numeroPedido, abate);
        // Without boxes there are no boning lots to trace, so the larger query is spared. The
        // order is still added, with an empty list.
        if (!p.caixas.empty()) entradas(seq, p);
        r.pedidos.push_back(std::move(p));
    }
    return r;
}

// With gerar the documents are built and saved before sending; without it the stored ones are sent
// as they are, although the order's data are loaded in both cases. An inactive company is no
// error: the call returns having done nothing.
void EnviaSafeTrace(bool gerar, double sequencialRomaneio, int empresa) {
    Parametros p = parametros(empresa);
    if (!p.ativo) return;
    // These checks stand before the try, so a missing parameter raises directly, without marking
    // the load list or notifying. The recipient is among them because the failure path below needs
    // somewhere to send its notification.
    if (p.url.empty()) throw rtl::Exception("URL do webservice não está parametrizado!");
    if (p.usuario.empty()) throw rtl::Exception("O Usuário do webservice não está parametrizado!");
    if (p.senha.empty()) throw rtl::Exception("A Senha do webservice não está parametrizado!");
    if (p.destinatario.empty())
        throw rtl::Exception("O email do destinatário de Notificação em caso de falha de envio/estrutura não está "
                             "parametrizado!");
    std::string resposta;
    try {
        // The outer query just lists the orders; each is then loaded, saved and sent alone. The
        // first failure ends the loop: if the second of three orders fails, the first has already
        // been sent and the third is not tried.
        auto q = consultaPedidos(sequencialRomaneio, 0);
        for (q->first(); !q->eof(); q->next()) {
            double pedido = q->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
            romaneio r;
            try {
                r = CarregaRomaneioSafeTrace(sequencialRomaneio, pedido);
            } catch (const std::exception& e) {
                throw rtl::Exception(std::string("Erro na geração dos dados de Integração Safe Trace: ") + e.what());
            }
            if (gerar) GravaXMLSafeTrace(r, sequencialRomaneio);
            resposta = TransmiteXMLSafeTrace(p, pedido, sequencialRomaneio);
            // The service reports a refusal inside its reply, so the text is searched. Upper case
            // on both sides makes "Falha" and "falha" count as well. Raising here brings a refusal
            // onto the same path as a broken connection.
            if (rtl::upper(resposta).find("FALHA") != std::string::npos)
                throw rtl::Exception(resposta + " Pedido: " + q->fieldByName("SEQUENCIAL_PEDIDO").asString());
            marcaRomaneio(sequencialRomaneio, true);
        }
    } catch (const std::exception& e) {
        // The text is copied first, as the original failure is what the final exception must
        // carry, whatever happens while marking.
        std::string falha = e.what();
        // An error while marking is swallowed on purpose: if the database is the cause of the
        // trouble, the notification is still attempted and the first error is not replaced by a
        // second one.
        try {
            marcaRomaneio(sequencialRomaneio, false);
        } catch (const std::exception&) {
        }
        NotificaFalhaSafeTrace(p, resposta, empresa, sequencialRomaneio);
        throw rtl::Exception("Falha no envio do XML. Erro: " + falha);
    }
}

} // namespace integrations
