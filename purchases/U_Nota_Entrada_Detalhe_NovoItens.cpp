// What the purchase-invoice window owns of its items: the rules of every item save, the
// check of an item's cost distribution, the list's formats and defaults, and the DIFAL
// titles of an invoice left without items.
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/Importacao.h"
#include "purchases/RegrasItemNota.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"

using data::Value;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

double numero(const data::Field* f) { return !f || f->isNull() ? 0.0 : f->asFloat(); }
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

void formato(data::Dataset& d, const char* mascara, std::initializer_list<const char*> campos) {
    for (const char* c : campos)
        if (data::Field* f = d.findField(c)) f->setDisplayFormat(mascara);
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::ligaItens() {
    b_add_item->setHint("Adiciona registro ");
    b_modifica_item->setHint("Modifica registro ");
    b_exclui_item->setHint("Exclui registro ");
    PopupMenu6 = create<ui::Menu>("PopupMenu6");
    Adiciona3 = PopupMenu6->addItem("Adiciona3", "Adiciona");
    Modifica3 = PopupMenu6->addItem("Modifica3", "Modifica");
    Exclui3 = PopupMenu6->addItem("Exclui3", "Exclui");
    Adiciona3->onClick = [this] { b_add_item->click(); };
    Modifica3->onClick = [this] { b_modifica_item->click(); };
    Exclui3->onClick = [this] { b_exclui_item->click(); };
    grd_ItensEntrada->setPopupMenu(PopupMenu6);
    Q_Item_Entrada->afterOpen = [](data::Dataset& d) {
        formato(d, "###,###,##0.00",
                {"VALOR_TOTAL", "VALOR_IPI", "VALOR_MERCADORIA", "ICMS", "IPI", "PERCENTUAL_DESCONTO", "VALOR_DESCONTO",
                 "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "VALOR_ICMS_NFE", "BASE_CALCULO_ICMS", "VALOR_FRETE",
                 "VALOR_IPI_NFE", "BASE_CALCULO_IPI", "BASE_CALCULO_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE",
                 "BASE_CALCULO_PIS", "BASE_CALCULO_ISS", "VALOR_ISS", "DESPESAS_ACESSORIAS", "BASE_CALCULO_ICMS_ST_RETIDO",
                 "DESCONTO_NOTA", "VALOR_ICMS_ST_RETIDO", "DIFERENCIAL_ALIQUOTA", "VALOR_ICMS_DESTACADO_NFE"});
        formato(d, "#0.00", {"ALIQUOTA_ICMS_ST", "ALIQUOTA_ICMS_INTERNO", "ALIQUOTA_ISS", "ALIQUOTA_ICMS_ST_RETIDO",
                             "ALIQUOTA_RED_ICMS_ST_RETIDO", "ALIQUOTA_ESTADO_ORIGEM"});
        formato(d, "#0.0000", {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"});
        formato(d, ",0.0000", {"QUANTIDADE_UND", "ICMS_DIFERIDO"});
        formato(d, "###,###,##0.0000", {"QUANTIDADE_CONVERSAO", "REDUCAO_ICMS", "ALIQUOTA_REDUCAO_ICMS_ST"});
        formato(d, "###,##0.0000000", {"VALOR_UNITARIO"});
        formato(d, ",0.0000000", {"VALOR_UNITARIO_ITEM"});
        formato(d, ",0.00", {"PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM"});
        if (data::Field* caixa = d.findField("QUANTIDADE_CAIXA"))
            caixa->setDisplayFormat(numero(d.findField("POSSUI_COMPOSICAO")) != 0 ? ",0.00" : ",0");
    };
    // a foreign invoice's item without an IPI situation takes "003"
    Q_Item_Entrada->afterEdit = [this](data::Dataset& d) {
        if (numero(campo("CODIGO_PAIS")) != 55 && paisEmpresa() != 5860 && d.fieldByName("SITUACAO_TRIBUTARIA_IPI").isNull())
            d.fieldByName("SITUACAO_TRIBUTARIA_IPI").setString("003");
    };
}

int TF_Nota_Entrada_Detalhe_Novo::paisEmpresa() const {
    data::Field* f = browser_.Q_ConfigKaldo->findField("CODIGO_PAIS_EMPRESA");
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

void TF_Nota_Entrada_Detalhe_Novo::BeforePostItemEntrada(data::Dataset& item, const ItemJanela& janela) {
    auto f = [&](const char* nome) -> data::Field& { return item.fieldByName(nome); };
    // 1. the stock quantity
    double convertida = numero(valor({"/*PRG# 1754*/ SELECT KALDO_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA(",
                                      "  :material, :quantidade, :unidade) FROM DUAL"},
                                     {{"material", f("CODIGO_MATERIAL").value()},
                                      {"quantidade", f("QUANTIDADE_UND").value()},
                                      {"unidade", f("UNIDADE_ENTRADA").value()}}));
    if (convertida > 0) f("QUANTIDADE").setFloat(convertida);
    else f("QUANTIDADE").setValue(f("QUANTIDADE_CONVERSAO").value());
    // 2. a changed item keeps the quantity of its lots
    if (f("UTILIZA_LOTE_VALIDADE").asString() == "S" && item.state() == data::DatasetState::Edit && !janela.ClickAdiciona) {
        double lotes = numero(valor({"/*PRG# 1754*/ SELECT NVL(SUM(QUANTIDADE), 0) FROM KALDO_MAT.LOTE_VALIDADE",
                                     " WHERE SEQUENCIAL_ITEM_ENTRADA = :item"},
                                    {{"item", f("SEQUENCIAL_ITEM_ENTRADA").value()}}));
        if (lotes != numero(&f("QUANTIDADE_UND"))) {
            if (ImportacaoMultiCTeOculta) {
                browser_.GravaLogErroMultiCTE(browser_.tela().Q_MultiCTE->fieldByName("PROTOCOLO_INTEGRACAO").asString(),
                                              "Multi CTe importado com inconsistências.");
            } else {
                ui::messageDlg("Quantidade da Nota divergente da Quantidade do Lote!", ui::MsgType::Error, ui::Buttons_OK);
                throw rtl::Abort();
            }
        }
    }
    // 5. ICMS substitution, unless the category reimburses it
    Value ressarcimento = valor({"/*PRG# 1754*/ SELECT RESSARCIMENTO_ST FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                                 " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                                {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    if (numero(ressarcimento) == 0) {
        bool comCredito = numero(valor({"/*PRG# 1754*/ SELECT SUBSTITUICAO_TRIBUTARIA FROM KALDO_FIS.SITUACAO_TRIBUTARIA",
                                        " WHERE CODIGO_SITUACAO_TRIBUTARIA = :s"},
                                       {{"s", f("CODIGO_SITUACAO_TRIBUTARIA").value()}})) == 1;
        purchases::IcmsStItem st;
        st.base = numero(&f("BASE_CALCULO_ICMS_ST"));
        st.aliquota = numero(&f("ALIQUOTA_ICMS_ST"));
        st.reducao = numero(&f("ALIQUOTA_REDUCAO_ICMS_ST"));
        if (!f("VALOR_ICMS_ST").isNull()) st.valor = f("VALOR_ICMS_ST").asFloat();
        if (!f("FORMATO_ICMS_ST_RETIDO").isNull()) st.formato = int(f("FORMATO_ICMS_ST_RETIDO").asInteger());
        st.baseRetido = numero(&f("BASE_CALCULO_ICMS_ST_RETIDO"));
        st.aliquotaRetido = numero(&f("ALIQUOTA_ICMS_ST_RETIDO"));
        st.reducaoRetido = numero(&f("ALIQUOTA_RED_ICMS_ST_RETIDO"));
        st.valorRetido = numero(&f("VALOR_ICMS_ST_RETIDO"));
        if (auto recusa = purchases::NormalizaIcmsSt(st, comCredito)) {
            ui::messageDlg(recusa->mensagem, ui::MsgType::Error, ui::Buttons_OK);
            if (janela.focaIcmsSt) janela.focaIcmsSt(recusa->campo);
            throw rtl::Abort();
        }
        if (comCredito) {
            f("FORMATO_ICMS_ST_RETIDO").clear();
            for (const char* c : {"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO"})
                f(c).setFloat(0);
        } else {
            for (const char* c : {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"}) f(c).setFloat(0);
            f("VALOR_ICMS_ST").setFloat(*st.valor);
        }
    }
    // 6. PIS and COFINS go together
    f("SITUACAO_TRIBUTARIA_COFINS").setValue(f("SITUACAO_TRIBUTARIA_PIS").value());
    f("ALIQUOTA_PIS").setValue(f("ALIQUOTA_PERCENTUAL_PIS").value());
    f("ALIQUOTA_COFINS").setValue(f("ALIQUOTA_PERCENTUAL_COFINS").value());
    if (numero(&f("VALOR_ICMS_DESTACADO_NFE")) == 0) f("BASE_CALCULO_COFINS").setValue(f("BASE_CALCULO_PIS").value());
}

bool TF_Nota_Entrada_Detalhe_Novo::Verifica_RateioItem(data::Dataset& item) {
    purchases::ConferenciaRateio r = conferenciaRateioItem(item);
    if (!r.aviso.empty()) ui::messageDlg(r.aviso, ui::MsgType::Warning, ui::Buttons_OK);
    if (!r.erro.empty()) ui::messageDlg(r.erro, ui::MsgType::Error, ui::Buttons_OK);
    return r.prossegue;
}

purchases::ConferenciaRateio TF_Nota_Entrada_Detalhe_Novo::conferenciaRateioItem(data::Dataset& item) {
    auto f = [&](const char* nome) { return numero(item.findField(nome)); };
    auto rateio = U_KALDO::detail::abre(
        {"/*PRG# 1754*/ SELECT NVL(SUM(VALOR), 0) TOTAL, SUM(NVL(QUANTIDADE_OS_MANUTENCAO, 0)) OS, COUNT(*) LINHAS",
         "  FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
         " WHERE CODIGO_MATERIAL = :material AND CODIGO_ALMOXARIFADO = :almoxarifado AND SEQUENCIAL_NOTA_ENTRADA = :nota"},
        {{"material", item.fieldByName("CODIGO_MATERIAL").value()},
         {"almoxarifado", item.fieldByName("CODIGO_ALMOXARIFADO").value()},
         {"nota", chaveNota()}});
    purchases::ValoresRateioItem v{f("VALOR_MERCADORIA"), f("VALOR_TOTAL"), f("DESCONTO_NOTA"), f("VALOR_FRETE"),
                                   f("DESPESAS_ACESSORIAS"), f("VALOR_ICMS_ST"), f("VALOR_ICMS_ST_RETIDO"),
                                   f("QUANTIDADE_CONVERSAO")};
    Value exige = valor({"/*PRG# 1754*/ SELECT EXIGE_OS_MNT_APLICACAO_DIRETA FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA",
                         " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                        {{"c", campo("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    purchases::NotaRateioItem n{numero(campo("DESCONTOS")), numero(campo("TOTAL_PRODUTOS")), numero(campo("VALOR_SERVICO")),
                                numero(exige) == 1, situacao() == "F"};
    return purchases::ConfereRateioItem(v, n, rateio->fieldByName("TOTAL").asFloat(), rateio->fieldByName("OS").asFloat(),
                                        rateio->fieldByName("LINHAS").asInteger() > 0);
}

void TF_Nota_Entrada_Detalhe_Novo::ExcluiTitulosDifal(const Value& empresa, const Value& nota) {
    Value gera = valor({"/*PRG# 1754*/ SELECT NVL(GERAR_TITULO_PAGAR_DIFAL, 0) FROM KALDO_MAT.PARAMETRO_MATERIAIS",
                        " WHERE CODIGO_EMPRESA = :e"},
                       {{"e", empresa}});
    if (numero(gera) != 1) return;
    executa({"/*PRG# 1754*/ DELETE FROM KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :nota",
             "   AND SEQUENCIAL_TRIBUTACAO_ENTRADA IN (SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA",
             "        FROM KALDO_MAT.TRIBUTACAO_ENTRADA T WHERE T.SEQUENCIAL_NOTA_ENTRADA = :nota",
             "         AND T.CODIGO_TIPO_TRIBUTACAO = 4 AND T.DIFERENCIAL_ALIQUOTA IS NOT NULL AND T.CODIGO_TIPO_IMPOSTO = 1)"},
            {{"nota", nota}});
}
