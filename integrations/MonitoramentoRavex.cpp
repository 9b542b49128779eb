/*
 * Builds the trip of a load list from the database, sends it to the monitoring web service or
 * cancels it there, and records the answer on the ROMANEIO row. The trip is nested and each level
 * runs its own query: CarregaViagem calls entregas, which calls notas for each delivery, which
 * calls itens for each invoice. Sending and cancelling both read the company's settings first and
 * stop when monitoring is off or a setting is missing. Standard exceptions from the work come back
 * as text in mensagem, and the XML kept for the record is rebuilt from the same objects.
 */
#include "integrations/MonitoramentoRavex.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <pugixml.hpp>

#include "framework/routines/Sessao.h"
#include "integrations/Gravacao.h"
#include "platform/data/Query.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"

namespace integrations {

namespace {

// Orders of the load list: its own (unless it is split into transshipment parts) and
// those of its transshipment parts.
constexpr const char* kRomaneiosDaCarga =
    "(SELECT r2.SEQUENCIAL_ROMANEIO FROM KALDO_VEN.ROMANEIO r2"
    "  WHERE (r2.SEQUENCIAL_ROMANEIO = :sequencial_romaneio AND r2.POSSUI_ROMANEIO_TRANSBORDO = 0)"
    "     OR (r2.SEQUENCIAL_ROMANEIO_MESTRE = :sequencial_romaneio AND r2.TRANSBORDO_CARGA = 1))";

// Rounds to one decimal, halves away from zero: 12.25 becomes 122.5, then 123, then 12.3.
double umaCasa(double v) { return std::round(v * 10.0) / 10.0; }

// The result is always a set value, so a field filled through here is never absent from the
// message.
Texto texto(const data::Dataset& q, const char* campo) { return q.fieldByName(campo).asString(); }

// The defaults describe a company that does not use monitoring: with ativo false both operations
// leave before they look at the other settings.
struct Parametros {
    bool ativo = false;
    std::string url, usuario, senha, codigoCancelamento;
};

Parametros parametros(int empresa) {
    data::Query q;
    q.sql = {"/*PRG# 4405*/ SELECT UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, WEB_SERVICE_URL, WEB_SERVICE_HOST,",
             "       WEB_SERVICE_USUARIO, WEB_SERVICE_SENHA, CAMINHO_EXPORTACAO_XML, TIPO_MONITORAMENTO,",
             "       CODIGO_CANCELAMENTO",
             "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"};
    q.paramByName("codigo_empresa").setInteger(empresa);
    q.open();
    Parametros p;
    // A company without a row in PARAMETROS is treated like one that has monitoring switched off.
    if (q.isEmpty()) return p;
    // Both conditions are needed: the flag must be 1 and the layout must be "R". A company that
    // monitors with another layout is inactive here.
    p.ativo = q.fieldByName("UTILIZA_MONITORAMENTO_VIAGEM").asInteger() == 1 &&
              q.fieldByName("LAYOUT_INTEGRACAO").asString() == "R";
    p.url = q.fieldByName("WEB_SERVICE_URL").asString();
    p.usuario = q.fieldByName("WEB_SERVICE_USUARIO").asString();
    p.senha = q.fieldByName("WEB_SERVICE_SENHA").asString();
    p.codigoCancelamento = q.fieldByName("CODIGO_CANCELAMENTO").asString();
    return p;
}

// The message of a missing setting; empty when all three are there.
std::string faltaParametro(const Parametros& p) {
    // Only the first gap is named. With the URL and the password both blank the user reads about
    // the URL, and about the password only after the URL is filled in.
    if (p.url.empty()) return "URL do webservice não está parametrizado!";
    if (p.usuario.empty()) return "O Usuário do webservice não está parametrizado!";
    if (p.senha.empty()) return "A Senha do webservice não está parametrizado!";
    return {};
}

// The process-wide decimal separator as "." for a send, "," again afterwards.
struct SeparadorPonto {
    // Tied to a scope, so the comma also comes back after an early return or an exception.
    SeparadorPonto() { rtl::formatSettings().decimalSeparator = '.'; }
    ~SeparadorPonto() { rtl::formatSettings().decimalSeparator = ','; }
};

// Writes the contract types into a recorded copy.
class Copia {
public:
    // Each method appends one child to the node held here, in the order of the calls. campos makes
    // those calls for a contract type, so the copy has that type's structure.
    explicit Copia(pugi::xml_node no) : no_(no) {}

    // An absent text still leaves its element in the copy, without content.
    void texto(const char* nome, const Texto& v) { no_.append_child(nome).text().set(v ? v->c_str() : ""); }
    void decimal(const char* nome, double v) {
        // Works on its own copy of the format settings, so the record has a point (12.5) whatever
        // the process-wide separator is at that moment.
        rtl::FormatSettings fs = rtl::brazilianFormatSettings();
        fs.decimalSeparator = '.';
        no_.append_child(nome).text().set(rtl::floatToStr(v, fs).c_str());
    }
    void decimal(const char* nome, const Decimal& v) {
        // No value gives an empty element, which keeps "absent" apart from a recorded 0.
        if (v) decimal(nome, *v);
        else no_.append_child(nome);
    }
    void dataHora(const char* nome, rtl::DateTime v) {
        // In this pattern mm is the month and nn the minutes. The separators are quoted so that
        // they are written as they stand and not replaced by those of the format settings.
        no_.append_child(nome).text().set(
            rtl::formatDateTime("yyyy'-'mm'-'dd' 'hh':'nn':'ss", v, rtl::brazilianFormatSettings()).c_str());
    }
    void dataHora(const char* nome, const DataHora& v) {
        if (v) dataHora(nome, *v);
        else no_.append_child(nome);
    }
    void inteiro(const char* nome, long long v) { no_.append_child(nome).text().set(std::to_string(v).c_str()); }
    void logico(const char* nome, bool v) { no_.append_child(nome).text().set(v ? "True" : "False"); }
    template <class T> void lista(const char* nome, const char* membro, const std::optional<std::vector<T>>& v) {
        pugi::xml_node l = no_.append_child(nome);
        // An absent list and an empty one look alike in the copy: the list's element without
        // children.
        if (!v) return;
        for (const T& x : *v) {
            // Every member gets a Copia on its own element, so that campos can write its fields,
            // and any list inside it, one level further down.
            Copia c(l.append_child(membro));
            campos(c, x);
        }
    }

private:
    pugi::xml_node no_;
};

// The copy's envelope; returns the operation element.
pugi::xml_node envelopeCopia(pugi::xml_document& doc, const std::string& ns, const std::string& operacao) {
    // The declaration must be the first node of the document, so it is appended before the
    // envelope.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node env = doc.append_child("soap:Envelope");
    env.append_attribute("xmlns:soap") = net::soap::kEnvelopeNs;
    env.append_attribute("xmlns:xsd") = net::soap::kXsdNs;
    env.append_attribute("xmlns:xsi") = net::soap::kXsiNs;
    pugi::xml_node op = env.append_child("Body").append_child(operacao.c_str());
    // Makes ns the default namespace of the operation, so the elements written below it need no
    // prefix. The callers here pass the configured service URL.
    op.append_attribute("xmlns") = ns.c_str();
    return op;
}

std::string textoXml(const pugi::xml_document& doc) {
    struct Saida : pugi::xml_writer {
        std::string s;
        // pugixml may hand over the text in several pieces, so each is appended with its given
        // size; the data is not zero-terminated.
        void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
    } saida;
    // Raw format adds no indentation or line breaks, which keeps the recorded text compact.
    doc.save(saida, "", pugi::format_raw, pugi::encoding_utf8);
    return saida.s;
}

// The lot summary of the invoice's order, by product.
constexpr const char* kResumoLotes =
    "  LEFT JOIN (SELECT ip.SEQUENCIAL_PEDIDO, ip.SEQUENCIAL_PRODUTO, MIN(lt.DATA_PRODUCAO) DATA_PRODUCAO,"
    "                    MIN(lt.DATA_VALIDADE) DATA_VALIDADE, SUM(NVL(ipl.PESO, 0)) PESO_LOTE,"
    "                    SUM(CASE WHEN ip.MODO_EMBARQUE = 'B' THEN ip.QUANTIDADE_PESO_BRUTO"
    "                        ELSE NVL(ip.QUANTIDADE_PESO, 0) + CASE WHEN p2.TIPO_CLASSIFICACAO = 'CCO' THEN 0"
    "                          ELSE (NVL(p2.EMBALAGEM_INDIVIDUAL, 0) * NVL(p2.QUANTIDADE_EMBALAGEM, 0)"
    "                                + NVL(em.PESO, 0) + NVL(p2.TARA_PRODUCAO, 0)) * NVL(ip.QUANTIDADE_FATURAR, 0)"
    "                          END END) PESO_BRUTO_EXPEDIDO,"
    "                    SUM(lt.TARA_TOTAL) TARA1,"
    "                    SUM(NVL(ipl.QUANTIDADE, 0) * NVL(p2.EMBALAGEM_INDIVIDUAL, 0) + NVL(em.PESO, 0)"
    "                        + NVL(p2.EMBALAGEM_COLETIVA, 0)) TARA2"
    "               FROM KALDO_VEN.ITEM_PEDIDO ip"
    "               JOIN KALDO_VEN.PRODUTO p2 ON p2.SEQUENCIAL_PRODUTO = ip.SEQUENCIAL_PRODUTO"
    "               LEFT JOIN KALDO_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.SEQUENCIAL_ITEM_PEDIDO = ip.SEQUENCIAL_ITEM_PEDIDO"
    "               LEFT JOIN KALDO_PCP.LOTE_ENTRADA lt ON lt.ID_LOTE = ipl.ID_LOTE"
    "               LEFT JOIN KALDO_VEN.EMBALAGEM em ON em.ID_EMBALAGEM = p2.ID_EMBALAGEM"
    "              GROUP BY ip.SEQUENCIAL_PEDIDO, ip.SEQUENCIAL_PRODUTO) le"
    "    ON le.SEQUENCIAL_PEDIDO = ns.SEQUENCIAL_PEDIDO AND le.SEQUENCIAL_PRODUTO = isp.SEQUENCIAL_PRODUTO";

std::vector<Item> itens(double sequencialNota, rtl::DateTime agora) {
    data::Query q;
    // The lot summary is grouped by order and product, so joining it gives at most one summary row
    // per item and cannot multiply the items. Being a left join, it also keeps items that have no
    // summary. The unit is the item's own, or the product's when the item has none.
    q.sql = {"/*PRG# 4405*/ SELECT pr.CODIGO_PRODUTO, pr.DESCRICAO, isp.PESO, isp.QUANTIDADE, um.DESCRICAO UNIDADE,",
             "       isp.VALOR_UNITARIO, le.DATA_PRODUCAO, le.DATA_VALIDADE, NVL(le.PESO_LOTE, 0) PESO_LOTE,",
             "       NVL(le.PESO_BRUTO_EXPEDIDO, 0) PESO_BRUTO_EXPEDIDO, le.TARA1, le.TARA2",
             "  FROM KALDO_VEN.ITEM_SAIDA_PRODUTO isp",
             "  JOIN KALDO_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA_SAIDA = isp.SEQUENCIAL_NOTA_SAIDA",
             "  JOIN KALDO_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = isp.SEQUENCIAL_PRODUTO",
             "  LEFT JOIN KALDO_MAT.UNIDADE_MEDIDA um",
             "    ON um.CODIGO_UNIDADE_MEDIDA = NVL(isp.CODIGO_UNIDADE_MEDIDA, pr.CODIGO_UNIDADE_MEDIDA)",
             kResumoLotes,
             " WHERE isp.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
             " ORDER BY isp.ID_ITEM_SAIDA_PRODUTO"};
    q.paramByName("SEQUENCIAL_NOTA_SAIDA").setFloat(sequencialNota);
    q.open();
    std::vector<Item> out;
    int linha = 0;
    for (q.first(); !q.eof(); q.next()) {
        Item it;
        // Counts from 1 in the order of ID_ITEM_SAIDA_PRODUTO and starts again for each invoice.
        it.Sequencia = static_cast<std::uint8_t>(++linha);
        it.Codigo = texto(q, "CODIGO_PRODUTO");
        it.Descricao = texto(q, "DESCRICAO");
        it.Unidade = texto(q, "UNIDADE");
        it.PesoUnitario = q.fieldByName("PESO").asFloat();
        it.Quantidade = q.fieldByName("QUANTIDADE").asFloat();
        it.ValorUnitario = q.fieldByName("VALOR_UNITARIO").asFloat();
        it.Lote = " ";
        it.PesoTotalLiquido = it.PesoUnitario;
        // Items without an assigned lot send the zero date.
        it.FabricadoEm = q.fieldByName("DATA_PRODUCAO").asDateTime();
        it.ValidoAte = q.fieldByName("DATA_VALIDADE").asDateTime();
        // Whole days left, with the fraction dropped: an expiry at day 110 seen from day 100.25
        // leaves 9.75, so 9. A past date gives a negative number. Without an expiry date the field
        // is not assigned, because the zero date would give a huge negative count.
        if (!q.fieldByName("DATA_VALIDADE").isNull())
            it.DiasValidade = static_cast<int>(std::trunc(it.ValidoAte->value - agora.value));
        double pesoLote = q.fieldByName("PESO_LOTE").asFloat();
        // Zero stands for no lot weight, as NVL turns a missing summary into 0. The gross weight
        // then comes from the order's items instead of the lots.
        if (pesoLote == 0) {
            it.PesoTotalBruto = q.fieldByName("PESO_BRUTO_EXPEDIDO").asFloat();
        } else {
            const data::Field& tara1 = q.fieldByName("TARA1");
            // With lots, the gross weight is their weight plus the tare. TARA1 is null only when
            // no lot has a recorded tare, and TARA2, worked out from the packaging, takes its
            // place: null, 3 and a lot weight of 100 give 103. A recorded tare of 0 is kept as 0.
            it.PesoTotalBruto = (tara1.isNull() ? q.fieldByName("TARA2").asFloat() : tara1.asFloat()) + pesoLote;
        }
        out.push_back(std::move(it));
    }
    return out;
}

// The invoices of one delivery: at a delivery place (local > 0) or at the client's address.
std::vector<NotaFiscal> notas(double romaneio, double local, double cliente, rtl::DateTime agora) {
    data::Query q;
    // Takes only invoices in situation 'I' of the same set of load lists that entregas uses. The
    // two filters have to stay alike, or a delivery could appear without invoices or an invoice
    // without a delivery.
    q.sql = {"/*PRG# 4405*/ SELECT ns.SEQUENCIAL_NOTA_SAIDA, ns.NOTA_SAIDA, ns.SERIE, ns.OBSERVACOES_CORPO,",
             "       ns.OBSERVACOES_ADICIONAIS, ns.PESO_BRUTO, ns.PESO_LIQUIDO, ns.VALOR_TOTAL, cl.RAZAO_SOCIAL,",
             "       pd.ORDEM_CARREGAMENTO, pd.CODIGO_REPRESENTANTE, rp.RAZAO_SOCIAL NOME_VENDEDOR,",
             "       rp.FONE FONE_VENDEDOR, rp.E_MAIL EMAIL_VENDEDOR, NVL(pd.DATA_ENTREGA, ns.DATA_SAIDA) ESTIMATIVA",
             "  FROM KALDO_MAT.NOTA_SAIDA ns",
             "  JOIN KALDO_VEN.PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = ns.SEQUENCIAL_PEDIDO",
             "  JOIN KALDO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE",
             "  LEFT JOIN KALDO_FIN.REPRESENTANTE rp ON rp.CODIGO_REPRESENTANTE = pd.CODIGO_REPRESENTANTE",
             " WHERE ns.SITUACAO = 'I'",
             std::string("   AND pd.SEQUENCIAL_ROMANEIO IN ") + kRomaneiosDaCarga,
             "   AND ((:sequencial_local_entrega > 0 AND pd.ID_LOCAL_ENTREGA = :sequencial_local_entrega)",
             "     OR (:sequencial_local_entrega = 0 AND NVL(pd.ID_LOCAL_ENTREGA, 0) = 0",
             "         AND pd.CODIGO_CLIENTE = :codigo_cliente))",
             " ORDER BY pd.ORDEM_CARREGAMENTO, ns.NOTA_SAIDA"};
    q.paramByName("sequencial_romaneio").setFloat(romaneio);
    // A value of 0 selects the orders without a delivery place, and only then does codigo_cliente
    // count. This is the same split that entregas makes with CHAVE, so an order with a place does
    // not show up again under its client.
    q.paramByName("sequencial_local_entrega").setFloat(local);
    q.paramByName("codigo_cliente").setFloat(cliente);
    q.open();
    rtl::DateTime estimativa;
    // A first pass finds the latest estimate before any invoice is built; the second pass then
    // rewinds the query. Invoices estimated for days 4, 6 and 5 of a month all carry day 6.
    for (q.first(); !q.eof(); q.next())
        estimativa.value = std::max(estimativa.value, q.fieldByName("ESTIMATIVA").asDateTime().value);
    std::vector<NotaFiscal> out;
    for (q.first(); !q.eof(); q.next()) {
        NotaFiscal n;
        n.DivisaoEmpresarial = 1;
        n.CodigoVendedor = texto(q, "CODIGO_REPRESENTANTE");
        // Contract fields that have no source in the query are sent as a single blank, not left
        // absent.
        n.CodigoPromotor = n.CodigoSupervisor = n.CodigoGerente = " ";
        n.NomeVendedor = texto(q, "NOME_VENDEDOR");
        n.FoneVendedor = texto(q, "FONE_VENDEDOR");
        n.EmailVendedor = texto(q, "EMAIL_VENDEDOR");
        n.NomePromotor = n.FonePromotor = n.EmailPromotor = " ";
        n.NomeSupervisor = n.FoneSupervisor = n.EmailSupervisor = " ";
        n.NomeGerente = n.FoneGerente = n.EmailGerente = " ";
        n.Cubagem = 0.0;
        n.EstimativaInicio = n.EstimativaFim = estimativa;
        // itens opens a query of its own, so the position in this result set is not disturbed. It
        // means one further query per invoice.
        n.Itens = itens(q.fieldByName("SEQUENCIAL_NOTA_SAIDA").asFloat(), agora);
        n.Numero = texto(q, "NOTA_SAIDA");
        n.Observacoes = q.fieldByName("OBSERVACOES_CORPO").asString() + " " +
                        q.fieldByName("OBSERVACOES_ADICIONAIS").asString();
        // The gross weight; entregas adds up this field, so a delivery's weight is gross as well.
        n.Peso = q.fieldByName("PESO_BRUTO").asFloat();
        n.PesoLiquido = q.fieldByName("PESO_LIQUIDO").asFloat();
        n.Referencia = texto(q, "RAZAO_SOCIAL");
        n.Sequencia = static_cast<std::int16_t>(q.fieldByName("ORDEM_CARREGAMENTO").asInteger());
        n.Valor = q.fieldByName("VALOR_TOTAL").asFloat();
        n.TipoOperacao = "E";
        n.Serie = static_cast<int>(q.fieldByName("SERIE").asInteger());
        out.push_back(std::move(n));
    }
    return out;
}

std::vector<Entrega> entregas(double romaneio, rtl::DateTime agora) {
    data::Query q;
    // Groups the invoices into deliveries by CHAVE: the delivery place when the order has one,
    // otherwise the client. The prefix 'C' keeps the two apart, as client 15 gives "C15" and place
    // 15 gives "15". MAX reduces the orders of a group to one value per column. Deliveries are
    // sorted by loading order, then by key, which keeps the result stable when two share a
    // position.
    q.sql = {"/*PRG# 4405*/ SELECT CHAVE, MAX(SEQUENCIA) SEQUENCIA, MAX(CODIGO) CODIGO, MAX(REFERENCIA) REFERENCIA,",
             "       MAX(LATITUDE) LATITUDE, MAX(LONGITUDE) LONGITUDE, MAX(ESTIMATIVA) ESTIMATIVA,",
             "       MAX(ENDERECO) ENDERECO, MAX(BAIRRO) BAIRRO, MAX(CIDADE) CIDADE, MAX(CODIGO_CLIENTE) CODIGO_CLIENTE,",
             "       MAX(SEQUENCIAL_LOCAL_ENTREGA) SEQUENCIAL_LOCAL_ENTREGA",
             "  FROM (SELECT CASE WHEN NVL(pd.ID_LOCAL_ENTREGA, 0) > 0 THEN TO_CHAR(pd.ID_LOCAL_ENTREGA)",
             "                    ELSE 'C' || pd.CODIGO_CLIENTE END CHAVE,",
             "               pd.ORDEM_CARREGAMENTO SEQUENCIA,",
             "               CASE WHEN NVL(pd.ID_LOCAL_ENTREGA, 0) > 0 THEN le.CODIGO_LOCAL ELSE cl.CGC END CODIGO,",
             "               cl.RAZAO_SOCIAL REFERENCIA,",
             "               NVL(CASE WHEN NVL(pd.ID_LOCAL_ENTREGA, 0) > 0 THEN le.LATITUDE ELSE cl.LATITUDE END, 0) LATITUDE,",
             "               NVL(CASE WHEN NVL(pd.ID_LOCAL_ENTREGA, 0) > 0 THEN le.LONGITUDE ELSE cl.LONGITUDE END, 0) LONGITUDE,",
             "               NVL(pd.DATA_ENTREGA, ns.DATA_SAIDA) ESTIMATIVA,",
             "               CASE WHEN NVL(pd.ID_LOCAL_ENTREGA, 0) > 0 THEN le.ENDERECO || ' ' || le.NUMERO",
             "                    ELSE cl.ENDERECO || ' ' || cl.NUMERO END ENDERECO,",
             "               CASE WHEN NVL(pd.ID_LOCAL_ENTREGA, 0) > 0 THEN le.BAIRRO ELSE cl.BAIRRO END BAIRRO,",
             "               CASE WHEN NVL(pd.ID_LOCAL_ENTREGA, 0) > 0 THEN le.CIDADE ELSE cl.CIDADE END CIDADE,",
             "               pd.CODIGO_CLIENTE, NVL(pd.ID_LOCAL_ENTREGA, 0) SEQUENCIAL_LOCAL_ENTREGA",
             "          FROM KALDO_MAT.NOTA_SAIDA ns",
             "          JOIN KALDO_VEN.PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = ns.SEQUENCIAL_PEDIDO",
             "          JOIN KALDO_FIN.CLIENTE cl ON cl.CODIGO_CLIENTE = pd.CODIGO_CLIENTE",
             "          LEFT JOIN KALDO_FIN.LOCAL_ENTREGA le ON le.ID_LOCAL_ENTREGA = pd.ID_LOCAL_ENTREGA",
             "         WHERE ns.SITUACAO = 'I'",
             std::string("           AND pd.SEQUENCIAL_ROMANEIO IN ") + kRomaneiosDaCarga + ") x",
             " GROUP BY CHAVE",
             " ORDER BY 2, 1"};
    q.paramByName("sequencial_romaneio").setFloat(romaneio);
    q.open();
    // Every delivery carries the largest estimate of the whole load list.
    rtl::DateTime estimativa;
    // The estimate is already the largest within each delivery; this pass takes the largest across
    // them, so it must finish before the first Entrega is filled.
    for (q.first(); !q.eof(); q.next())
        estimativa.value = std::max(estimativa.value, q.fieldByName("ESTIMATIVA").asDateTime().value);
    std::vector<Entrega> out;
    for (q.first(); !q.eof(); q.next()) {
        Entrega e;
        e.Sequencia = static_cast<std::int16_t>(q.fieldByName("SEQUENCIA").asInteger());
        e.Codigo = texto(q, "CODIGO");
        e.Referencia = texto(q, "REFERENCIA");
        e.Latitude = q.fieldByName("LATITUDE").asFloat();
        e.Longitude = q.fieldByName("LONGITUDE").asFloat();
        e.EstimativaInicio = e.EstimativaFim = estimativa;
        e.Cubagem = 0.0;
        e.Endereco = texto(q, "ENDERECO");
        e.Bairro = texto(q, "BAIRRO");
        e.Cidade = texto(q, "CIDADE");
        // For a delivery place the client passed here plays no part in the selection, so all
        // clients served at that place are included.
        e.NotasFiscais = notas(romaneio, q.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").asFloat(),
                               q.fieldByName("CODIGO_CLIENTE").asFloat(), agora);
        double valor = 0, peso = 0;
        for (const NotaFiscal& n : *e.NotasFiscais) {
            // An invoice without a value or weight adds 0 to the total.
            valor += n.Valor.value_or(0);
            peso += n.Peso.value_or(0);
        }
        // Rounded once, after the sum: invoices of 10.04 and 10.04 give 20.08 and so 20.1, while
        // rounding each one first would give 20.0.
        e.Valor = umaCasa(valor);
        e.Peso = umaCasa(peso);
        out.push_back(std::move(e));
    }
    return out;
}

// Shared by sending and cancelling, so the user reads the same wording whichever of the two
// failed.
std::string textoErro(const std::exception& e) { return std::string("Falha no envio do XML. Erro: ") + e.what(); }

void gravaRomaneio(const std::vector<std::string>& sql, const std::function<void(data::Query&)>& parametros) {
    data::Query q;
    // The text goes in before the callback runs, because the callback looks parameters up by the
    // names found in it.
    q.sql = sql;
    parametros(q);
    // Outside a transaction the row is committed at once, so the service's answer stays recorded
    // even if the caller fails later on.
    ExecutaGravando(q);
}

} // namespace

void CarregaViagem(Viagem& viagem, double romaneio) {
    data::Query q;
    q.sql = {"/*PRG# 4405*/ SELECT r.SEQUENCIAL_ROMANEIO, e.CGC, r.SEQUENCIAL_TRANSPORTADORA, cd.CODIGO_MUNICIPIO_IBGE,",
             "       rv.SEQUENCIAL_REGIAO_VENDA, rv.NOME NOME_REGIAO, pr.TEMPERATURA_MINIMA, pr.TEMPERATURA_MAXIMA,",
             "       f.NOME NOME_MOTORISTA, r.PLACA_VEICULO, et.FONE, pr.TIPO_MONITORAMENTO,",
             "       NVL(ps.PESO_BRUTO, 0) PESO_BRUTO",
             "  FROM KALDO_VEN.ROMANEIO r",
             "  JOIN KALDO_FIS.EMPRESA e ON e.CODIGO_EMPRESA = r.CODIGO_EMPRESA",
             "  JOIN KALDO_FIN.CEP cep ON cep.CEP = e.CEP",
             "  JOIN KALDO_FIN.CIDADE cd ON cd.ID_CIDADE = cep.CODIGO_CIDADE",
             "  JOIN KALDO_FIN.REGIAO_VENDA rv ON rv.SEQUENCIAL_REGIAO_VENDA = r.SEQUENCIAL_REGIAO_VENDA",
             "  JOIN KALDO_VEN.PARAMETROS pr ON pr.CODIGO_EMPRESA = r.CODIGO_EMPRESA",
             "  LEFT JOIN KALDO_RH.FUNCIONARIO f ON f.CODIGO_FUNCIONARIO = r.CODIGO_MOTORISTA",
             "  LEFT JOIN KALDO_VEN.ENTIDADE et ON et.ID_ENTIDADE = f.ID_ENTIDADE",
             "  LEFT JOIN KALDO_PEC.PESAGEM ps ON ps.ID_PESAGEM = r.ID_PESAGEM",
             " WHERE r.SEQUENCIAL_ROMANEIO = :sequencial_romaneio"};
    q.paramByName("sequencial_romaneio").setFloat(romaneio);
    q.open();
    // The inner joins count here too: a list whose company, CEP, city, sales region or parameters
    // cannot be found also gives no row. The trip is then left as the caller passed it in.
    if (q.isEmpty()) return;
    // Read once and handed down, so that every item's remaining days are counted from the same
    // moment, by the server's clock.
    rtl::DateTime agora = U_KALDO::ServerDateTime();
    viagem.Identificador = texto(q, "SEQUENCIAL_ROMANEIO");
    // These identifiers have no source in the query and are sent as 0; the unit is identified by
    // its CNPJ in the next field.
    viagem.IdCliente = viagem.IdEmbarcador = viagem.IdUnidade = viagem.IdCooperativa = 0;
    viagem.CNPJUnidade = texto(q, "CGC");
    viagem.IdTransportadora = static_cast<int>(q.fieldByName("SEQUENCIAL_TRANSPORTADORA").asInteger());
    viagem.CodigoOrigem = texto(q, "CODIGO_MUNICIPIO_IBGE");
    viagem.Origem = viagem.Produto = viagem.Observacoes = " ";
    viagem.CodigoDestino = texto(q, "SEQUENCIAL_REGIAO_VENDA");
    viagem.Destino = texto(q, "NOME_REGIAO");
    viagem.TemperaturaMinima = static_cast<int>(q.fieldByName("TEMPERATURA_MINIMA").asInteger());
    viagem.TemperaturaMaxima = static_cast<int>(q.fieldByName("TEMPERATURA_MAXIMA").asInteger());
    viagem.Motorista = texto(q, "NOME_MOTORISTA");
    viagem.Placa = texto(q, "PLACA_VEICULO");
    viagem.FoneMotorista = texto(q, "FONE");
    viagem.Tipo = texto(q, "TIPO_MONITORAMENTO");
    // The trip's weight is the one from the weighing record, 0 when there is none. It is not the
    // sum of the deliveries, so the two may differ.
    viagem.Peso = q.fieldByName("PESO_BRUTO").asFloat();
    viagem.Cubagem = 0.0;
    viagem.ViagemPrioritaria = 0;
    viagem.Entregas = entregas(romaneio, agora);
    double valor = 0;
    // The first delivery sets both estimates without comparing. A start still at the zero date
    // would otherwise be earlier than any real estimate and never be replaced.
    bool primeira = true;
    for (const Entrega& e : *viagem.Entregas) {
        // Adds the invoices and not the already rounded totals of the deliveries, so rounding
        // differences do not build up: two deliveries of 10.04 count as 20.08, not as 10.0 + 10.0.
        for (const NotaFiscal& n : *e.NotasFiscais) valor += n.Valor.value_or(0);
        if (primeira || e.EstimativaInicio.value < viagem.EstimativaInicio.value)
            viagem.EstimativaInicio = e.EstimativaInicio;
        if (primeira || e.EstimativaFim.value > viagem.EstimativaFim.value) viagem.EstimativaFim = e.EstimativaFim;
        primeira = false;
    }
    viagem.Valor = umaCasa(valor);
}

// Writes the record of the request from the same Viagem that is sent. It is a separate rendering,
// so a change in the contract types has to reach campos as well for the record to show it.
std::string copiaEnvio(const std::string& ns, const std::string& login, const Viagem& viagem) {
    pugi::xml_document doc;
    pugi::xml_node op = envelopeCopia(doc, ns, "ImportarViagem");
    op.append_child("Login").text().set(login.c_str());
    op.append_child("Senha");   // the password stays out of the record
    Copia c(op.append_child("Viagem"));
    campos(c, viagem);
    return textoXml(doc);
}

std::string copiaRetorno(const std::string& ns, const std::string& operacao, const Retorno& r) {
    pugi::xml_document doc;
    // The same name is used twice: for the operation element and for the element inside it that
    // holds the reply's fields. For a cancellation both are "CancelarViagemResponse".
    std::string nome = operacao + "Response";
    pugi::xml_node op = envelopeCopia(doc, ns, nome);
    Copia c(op.append_child(nome.c_str()));
    campos(c, r);
    return textoXml(doc);
}

void EnviaViagemMonitoramento(std::string& xmlEnvio, std::string& xmlRetorno, int& status, std::string& mensagem,
                              bool gravar, double romaneio, int empresa) {
    // The outputs are reset before anything can fail, so the caller never sees those of an earlier
    // call. Status -1 with an empty mensagem afterwards means that monitoring is off for the
    // company; -1 with a text from the settings check or a failure explains why nothing came back.
    xmlEnvio.clear();
    xmlRetorno.clear();
    mensagem.clear();
    status = -1;
    // Lives until the function returns, so it covers loading the trip, the service call and the
    // updates.
    SeparadorPonto separador;
    try {
        Parametros p = parametros(empresa);
        if (!p.ativo) return;
        mensagem = faltaParametro(p);
        if (!mensagem.empty()) return;

        std::shared_ptr<SiviraFullWebServiceSoap> servico = CriaServicoMonitoramento(false, p.url);
        Viagem viagem;
        CarregaViagem(viagem, romaneio);
        // Made before the call, so the caller has the request in hand even when the service cannot
        // be reached.
        xmlEnvio = copiaEnvio(p.url, p.usuario, viagem);
        Retorno r = servico->ImportarViagem(p.usuario, p.senha, viagem);
        xmlRetorno = copiaRetorno(p.url, "ImportarViagem", r);
        status = r.Id;
        // The number comes first, then the service's text: "1234 - " alone when the reply has no
        // message.
        mensagem = std::to_string(r.Id) + " - " + r.Mensagem.value_or("");
        // gravar only governs the load list's row. The trip has already gone to the service at
        // this point, and the caller still gets both XML texts, the status and the message.
        if (!gravar) return;
        // A positive Id means accepted, and it is also the protocol that a later cancellation has
        // to give.
        if (r.Id > 0) {
            gravaRomaneio({"/*PRG# 4405*/ UPDATE KALDO_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :xml_envio,",
                           "       XML_RETORNO_MONITORAMENTO = :xml_retorno, STATUS_MONITORAMENTO = 'A',",
                           "       DATA_ENVIO_MONITORAMENTO = :data, USUARIO_ENVIO_MONITORAMENTO = :usuario,",
                           "       PROTOCOLO_ENVIO_MONI = :protocolo",
                           " WHERE SEQUENCIAL_ROMANEIO = :sequencial_romaneio"},
                          [&](data::Query& u) {
                              u.paramByName("data").setDateTime(U_KALDO::ServerDateTime());
                              u.paramByName("usuario").setString(U_KALDO::UsuarioAtual());
                              u.paramByName("protocolo").setInteger(r.Id);
                              u.paramByName("xml_envio").setMemo(xmlEnvio);
                              u.paramByName("xml_retorno").setMemo(xmlRetorno);
                              u.paramByName("sequencial_romaneio").setFloat(romaneio);
                          });
        } else {
            // A refusal keeps both XML texts for inspection but clears the date, the user and the
            // protocol, so nothing from an earlier accepted sending remains beside status 'P'.
            gravaRomaneio({"/*PRG# 4405*/ UPDATE KALDO_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :xml_envio,",
                           "       XML_RETORNO_MONITORAMENTO = :xml_retorno, STATUS_MONITORAMENTO = 'P',",
                           "       DATA_ENVIO_MONITORAMENTO = NULL, USUARIO_ENVIO_MONITORAMENTO = NULL,",
                           "       PROTOCOLO_ENVIO_MONI = NULL",
                           " WHERE SEQUENCIAL_ROMANEIO = :sequencial_romaneio"},
                          [&](data::Query& u) {
                              u.paramByName("xml_envio").setMemo(xmlEnvio);
                              u.paramByName("xml_retorno").setMemo(xmlRetorno);
                              u.paramByName("sequencial_romaneio").setFloat(romaneio);
                          });
        }
    } catch (const std::exception& e) {
        // status is not reset here. If the service accepted the trip and the update failed
        // afterwards, the caller gets the positive Id together with the error text.
        mensagem = textoErro(e);
    }
}

void CancelaViagemMonitoramento(int protocolo, const std::string& identificador, const std::string& cnpj,
                                std::string& mensagem, bool gravar, int& status, std::string& xmlRetorno,
                                int empresa) {
    // Same start as for sending: -1 with no message tells the caller that the company does not use
    // monitoring.
    mensagem.clear();
    xmlRetorno.clear();
    status = -1;
    try {
        Parametros p = parametros(empresa);
        if (!p.ativo) return;
        mensagem = faltaParametro(p);
        if (!mensagem.empty()) return;

        std::shared_ptr<SiviraFullWebServiceSoap> servico = CriaServicoMonitoramento(false, p.url);
        // The trip is named by the protocol of its sending and by its identifier, the load list's
        // number as CarregaViagem put it into Identificador.
        Retorno r = servico->CancelarViagem(p.usuario, p.senha, protocolo, identificador, cnpj, p.codigoCancelamento);
        xmlRetorno = copiaRetorno(p.url, "CancelarViagem", r);
        status = r.Id;
        mensagem = std::to_string(r.Id) + " - " + r.Mensagem.value_or("");
        if (!gravar) return;
        bool aceito = r.Id > 0;
        // One statement serves both outcomes. An accepted cancellation writes 'C' with the date
        // and user, a refused one writes NULL to all three columns. The protocol and the XML texts
        // of the sending are not touched either way.
        gravaRomaneio({"/*PRG# 4405*/ UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :status,",
                       "       DATA_CANCELAMENTO_MONI = :data, USUARIO_CANCELAMENTO_MONI = :usuario",
                       " WHERE SEQUENCIAL_ROMANEIO = :sequencial_romaneio"},
                      [&](data::Query& u) {
                          if (aceito) {
                              u.paramByName("status").setString("C");
                              u.paramByName("data").setDateTime(U_KALDO::ServerDateTime());
                              u.paramByName("usuario").setString(U_KALDO::UsuarioAtual());
                          } else {
                              // A cleared parameter has no value from which its type could be
                              // taken, so the type is declared first for each of the three.
                              u.paramByName("status").setDataType(data::FieldType::String);
                              u.paramByName("status").clear();
                              u.paramByName("data").setDataType(data::FieldType::DateTime);
                              u.paramByName("data").clear();
                              u.paramByName("usuario").setDataType(data::FieldType::String);
                              u.paramByName("usuario").clear();
                          }
                          // The row is found through the identifier read back as a number; text
                          // that is not a number becomes 0.
                          u.paramByName("sequencial_romaneio").setFloat(rtl::strToFloatDef(identificador, 0));
                      });
    } catch (const std::exception& e) {
        mensagem = textoErro(e);
    }
}

void AdicionaLinhaLog(ui::Memo* rich, const std::string& texto, ui::Color cor) {
    rich->addLine(texto, cor, cor != ui::clBlack);
    // Focus moves only when the control can take it, for instance not while its window is hidden.
    if (rich->canFocus()) rich->setFocus();
    // Lets the new line appear at once, even while the caller is busy with a long series of
    // sendings.
    ui::processMessages();
}

} // namespace integrations
