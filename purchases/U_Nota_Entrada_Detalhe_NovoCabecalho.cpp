// The invoice's header: the entry category's settings, the lower tabs' reloading, the
// header locks and the code lookups of the header's fields.
#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/CamposJanela.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;

namespace {

using purchases::editando;

bool em(const std::string& s, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (s == x) return true;
    return false;
}

double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

int inteiro(const data::Dataset& d, const char* campo) {
    data::Field* f = d.findField(campo);
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

ui::DbLabel* nome(ui::Component& dono, const char* nomeControle, ui::Control* pai, data::DataSource* ds,
                  const char* campo) {
    auto* l = dono.create<ui::DbLabel>(nomeControle, pai);
    l->setDataSource(ds);
    l->setDataField(campo);
    return l;
}

void f3(ui::DbEdit* edit, ui::Button* botao, bool sempre = false) {
    edit->onKeyDown = [botao, sempre](int& key, ui::ShiftState) {
        if (key == ui::key::F3 && (sempre || botao->enabled())) botao->click();
    };
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::criaCabecalho() {
    data::DataSource* ds = DS_Nota;
    lbTransportadoraNome = nome(*this, "lbTransportadoraNome", Panel4, ds, "RAZAO_SOCIAL");
    lbModalidadeNome = nome(*this, "lbModalidadeNome", pnlModalidadeTransporte, ds, "DESCRICAO_MODALIDADE_TRANSP");
    lbCidadeOrigemNome = nome(*this, "lbCidadeOrigemNome", Panel4, ds, "CID_ORIG_DESC");
    lbCidadeDestinoNome = nome(*this, "lbCidadeDestinoNome", Panel4, ds, "CID_DEST_DESC");
    b_empenho = create<ui::Button>("b_empenho", tbsContabil, "...");
    lbEmpenhoNome = nome(*this, "lbEmpenhoNome", tbsContabil, ds, "DESCRICAO_EMPENHO");
    b_objeto_custo = create<ui::Button>("b_objeto_custo", tbsContabil, "...");
    lbObjetoCustoNome = nome(*this, "lbObjetoCustoNome", tbsContabil, ds, "DESCRICAO_OBJETO_CUSTO");
    if (auto* l = dynamic_cast<ui::Label*>(findComponent("lb_DBEdit23"))) l->setCaption("Conta Contábil");

    // freight modalities of the NF-e layout (0-4 and 9 up to layout 3)
    Q_ModalidadeFrete = nota_entrada::consulta(
        *this, "Q_ModalidadeFrete",
        {"/*PRG #1754*/ SELECT SUBSTR(CODIGO_MODALIDADE_FRETE || ' - ' || DESCRICAO, 1, 120) DESCRICAO,",
         "       DECODE(CODIGO_MODALIDADE_FRETE, 0, 'C', 1, 'F', TO_CHAR(CODIGO_MODALIDADE_FRETE)) CODIGO",
         "  FROM KALDO_FIS.MODALIDADE_FRETE_NFE",
         " WHERE (CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 3, 4, 9)",
         "        OR (SUBSTR(:VERSAO_XML_NFE, 1, 1) BETWEEN '0' AND '9' AND TO_NUMBER(SUBSTR(:VERSAO_XML_NFE, 1, 1)) > 3))",
         " ORDER BY CODIGO_MODALIDADE_FRETE"});
    Q_ModalidadeFrete->beforeOpen = [this](data::Dataset& q) { Q_ModalidadeFreteBeforeOpen(q); };
    DS_ModalidadeFrete = nota_entrada::fonte(*this, "DS_ModalidadeFrete", Q_ModalidadeFrete);
    cbModalidadeFrete->listSource = DS_ModalidadeFrete;
    cbModalidadeFrete->keyField = "CODIGO";
    cbModalidadeFrete->listField = "DESCRICAO";
    Q_ModalidadeTransporte->beforeOpen = [this](data::Dataset& q) { Q_ModalidadeTransporteBeforeOpen(q); };

    Q_ContaContabil = nota_entrada::consulta(
        *this, "Q_ContaContabil",
        {"/*PRG #1754*/ SELECT E.CODIGO_EMPENHO, NVL(C.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,",
         "       (SELECT COUNT(*) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X",
         "         WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,",
         "       (SELECT DECODE(COUNT(*), 1, MAX(X.CODIGO_OBJETO_CUSTO), NULL)",
         "          FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X",
         "         WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) CODIGO_OBJETO_CUSTO,",
         "       C.CODIGO_CONTA_CONTABIL, C.CONTA,",
         "       (SELECT O.DESCRICAO FROM KALDO_GER.OBJETO_CUSTO O, KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X",
         "         WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL",
         "           AND O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO AND ROWNUM = 1) DESCRICAO",
         "  FROM KALDO_GER.EMPENHO E",
         "  JOIN KALDO_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO",
         " WHERE E.CODIGO_EMPENHO = :codigo_empenho",
         "   AND (C.CODIGO_EMPRESA = :codigo_empresa",
         "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F",
         "                                 WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))"});

    // destination state of a freight invoice
    lbUFDestino = create<ui::Label>("lbUFDestino", pnTopoEsquerdo, "UF Destino");
    Q_UF = nota_entrada::consulta(*this, "Q_UF",
                                  {"/*PRG #1754*/ SELECT UF FROM KALDO_MAT.ESTADO UNION SELECT NULL FROM DUAL ORDER BY 1"});
    DS_UF = nota_entrada::fonte(*this, "DS_UF", Q_UF);
    cbUFDestino = create<ui::DbLookupCombo>("cbUFDestino", pnTopoEsquerdo);
    cbUFDestino->setDataSource(ds);
    cbUFDestino->setDataField("UF_DESTINO");
    cbUFDestino->listSource = DS_UF;
    cbUFDestino->keyField = "UF";
    cbUFDestino->listField = "UF";
    lbUFDestino->setVisible(false);
    cbUFDestino->setVisible(false);

    b_solicitante = create<ui::Button>("b_solicitante", panel_Solicitante, "...");
    nome(*this, "lbSolicitanteNome", panel_Solicitante, ds, "NOME");
    b_solicitante->onClick = [this] { b_solicitanteClick(); };
    DBEdit11->onExit = [this] { DBEdit11Exit(); };
    f3(DBEdit11, b_solicitante);
    PnRecepcao = create<ui::Panel>("PnRecepcao", pnTopoDireito);
    PnRecepcao->setVisible(false);
    DBEdit16 = purchases::campoRotulado(*this, "DBEdit16", PnRecepcao, "Recepção Produto", ds, "ID_RECEPCAO_PRODUTO");
    SpeedButton7 = create<ui::Button>("SpeedButton7", PnRecepcao, "...");
    SpeedButton5 = create<ui::Button>("SpeedButton5", PnRecepcao, "...");
    SpeedButton7->onClick = [this] { SpeedButton7Click(); };
    SpeedButton5->onClick = [this] { SpeedButton7Click(); };
    DBEdit16->onExit = [this] { DBEdit16Exit(); };

    // the tax authority's remarks of an ICMS-transfer invoice, beside the observation
    grpInformacoesfisco = create<ui::GroupBox>("grpInformacoesfisco", Panel35, " Informações Adicionais do Fisco  ");
    grpInformacoesfisco->setAlign(ui::Align::Right);
    grpInformacoesfisco->setVisible(false);
    auto* fisco = create<ui::DbMemo>("DBMemoFisco", grpInformacoesfisco);
    fisco->setDataSource(ds);
    fisco->setDataField("INFORMACOES_ADICIONAIS_FISCO");

    DBEdit28->onExit = [this] { DBEdit28Exit(); };
    f3(DBEdit28, b_categoria);
    PageControl1->onChange = [this] { PageControl1Change(); };
    DBDateEdit1->onEnter = [this] { DBDateEdit1Enter(); };
    DBDateEdit1->onExit = [this] { DBDateEdit1Exit(); };
    dbDataEmissao->onEnter = [this] { dbDataEmissaoEnter(); };
    DBEdit9->onEnter = [this] { DBEdit9Enter(); };

    b_transportadora->onClick = [this] { b_transportadoraClick(); };
    DBEdit13->onExit = [this] { DBEdit13Exit(); };
    f3(DBEdit13, b_transportadora);
    b_modalidade->onClick = [this] { b_modalidadeClick(); };
    DBEdit17->onExit = [this] { DBEdit17Exit(); };
    f3(DBEdit17, b_modalidade);
    btnCidadeOrigem->onClick = [this] { btnCidadeOrigemClick(); };
    DBEdit19->onExit = [this] { DBEdit19Exit(); };
    f3(DBEdit19, btnCidadeOrigem);
    btnCidadeDestino->onClick = [this] { btnCidadeDestinoClick(); };
    DBEdit22->onExit = [this] { DBEdit22Exit(); };
    f3(DBEdit22, btnCidadeDestino);
    b_moeda->onClick = [this] { b_moedaClick(); };
    DBEdit31->onExit = [this] { DBEdit31Exit(); };
    f3(DBEdit31, b_moeda);
    b_objeto_custo->onClick = [this] { b_objeto_custoClick(); };
    DBEdit24->onExit = [this] { DBEdit24Exit(); };
    f3(DBEdit24, b_objeto_custo);
    b_empenho->onClick = [this] { b_empenhoClick(); };
    DBEdit23->onExit = [this] { DBEdit23Exit(); };
    f3(DBEdit23, b_empenho);
}

// ---- Entry category -------------------------------------------------------------------

bool TF_Nota_Entrada_Detalhe_Novo::UtilizaNovaDevolucaoFinanceira() const {
    Value inicio = U_KALDO::ConfigValue("INICIO_NOVA_DEV_FINANCEIRA");
    Value entrada = campo("DATA_ENTRADA");
    if (DBDateEdit1->date()) entrada = Value(DBDateEdit1->date()->value);
    return !inicio.isNull() && !entrada.isNull() && std::floor(numero(entrada)) >= std::floor(numero(inicio));
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit28Exit() {
    data::Query& n = nota();
    nota_entrada::reabre(*Q_Parametros, {{"codigo_empresa", campo("CODIGO_EMPRESA")}});
    Value categoria = campo("SEQUENCIAL_CATEGORIA_ENTRADA");
    auto flags = abre({"/*PRG #1754*/ SELECT IMPRIME_NOTA_DEVOLUCAO, NOTA_TRANSFERENCIA_ICMS, NFE_ESTORNO",
                       "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                      {{"c", categoria}});
    if (!flags->isEmpty()) {
        const data::Field& imprime = flags->fieldByName("IMPRIME_NOTA_DEVOLUCAO");
        v_atualiza_boletim = !imprime.isNull() && imprime.asFloat() == 0;
        NFE_transferenciaICMS = inteiro(*flags, "NOTA_TRANSFERENCIA_ICMS");
        NFeEstorno = inteiro(*flags, "NFE_ESTORNO");
    }
    if (!editando(n)) return;
    bool inserindo = n.state() == data::DatasetState::Insert;
    TabSheetDocumentos->setTabVisible(false);

    data::Field& fCategoria = n.fieldByName("SEQUENCIAL_CATEGORIA_ENTRADA");
    if (inserindo || !(fCategoria.value() == fCategoria.oldValue())) {
        auto c = abre({"/*PRG #1754*/ SELECT C.DESCRICAO, C.NOTA_COMPLEMENTO FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                       " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :c AND C.ATIVA = 1",
                       "   AND (C.UTILIZA_PERMISSAO_USUARIO = 0",
                       "        OR (C.UTILIZA_PERMISSAO_USUARIO = 1",
                       "            AND EXISTS (SELECT 1 FROM KALDO_MAT.CATEGORIA_ENTRADA_USUARIO U",
                       "                         WHERE U.SEQUENCIAL_CATEGORIA_ENTRADA = C.SEQUENCIAL_CATEGORIA_ENTRADA",
                       "                           AND U.USUARIO = USER)))"},
                      {{"c", categoria}});
        n.fieldByName("NOME_CATEGORIA").setValue(c->isEmpty() ? Value() : c->fieldByName("DESCRICAO").value());
        n.fieldByName("NOTA_COMPLEMENTO").setValue(c->isEmpty() ? Value() : c->fieldByName("NOTA_COMPLEMENTO").value());
    }

    auto cat = abre({"/*PRG #1754*/ SELECT C.*, MDE.CODIGO_MODELO CODIGO_MODELO_DOCUMENTO_EFD,",
                     "       MDE.DESCRICAO DESC_MODELO_DOCUMENTO_EFD,",
                     "       CASE WHEN MDE.FORMATO_SERIE IS NOT NULL",
                     "            THEN LTRIM(TO_CHAR(TO_NUMBER(MDE.SERIE_PADRAO), MDE.FORMATO_SERIE))",
                     "            ELSE MDE.SERIE_PADRAO END SERIE_PADRAO",
                     "  FROM KALDO_MAT.CATEGORIA_NOTA_ENTRADA C",
                     "  LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD MDE ON MDE.ID_MODELO_DOCUMENTO_EFD = C.ID_MODELO_DOCUMENTO_EFD",
                     " WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :c"},
                    {{"c", categoria}});
    bool metodoM = data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")) == "METODO_M";
    vInformarQtdeAuxMovEstoque = !cat->isEmpty() && metodoM ? inteiro(*cat, "INFORMAR_QTDE_AUX_MOV_ESTOQUE") : 0;
    if (!cat->isEmpty()) {
        const data::Dataset& c = *cat;
        auto col = [&c](const char* nomeColuna) { return inteiro(c, nomeColuna); };
        vNFE_Produtor_Rural_ = col("NFE_PRODUTOR_RURAL");
        vObrigatorioTituloPagar = col("OBRIGATORIO_TITULO_PAGAR");
        vRealizaApontamentoRetornoNotaRemessa = col("REALIZAR_APONTAMENTO_RET_REM");
        utilizaQuantidadeCaixa = col("UTILIZA_QUANTIDADE_CAIXA");
        valida_comissao = col("VALIDA_COMISSAO") == 1;
        valida_comissao_compra = col("VALIDA_COMISSAO_COMPRA") == 1;
        valida_fechamento_frete_compra = col("VALIDA_FECHAMENTO_FRETE_COMPRA") == 1;
        vNF_Frete = col("FRETE");
        FsolicitarBoletimOcorrencia = col("SOLICITAR_BOLETIM_OCORRENCIA");
        if (inserindo) {
            n.fieldByName("EH_FRETE").setValue(c.fieldByName("FRETE").value());
            n.fieldByName("CREDITO_CIAP").setValue(c.fieldByName("CREDITO_CIAP").value());
            if (data::Field* f = n.findField("EXIGE_OS_MNT_APLICACAO_DIRETA"))
                f->setValue(c.fieldByName("EXIGE_OS_MNT_APLICACAO_DIRETA").value());
        }
        n.fieldByName("IMPRIME_NOTA").setValue(c.fieldByName("IMPRIME_NOTA_DEVOLUCAO").value());
        if (inserindo) {
            n.fieldByName("CODIGO_MODELO_DOCUMENTO").setValue(c.fieldByName("CODIGO_MODELO_DOCUMENTO_EFD").value());
            if (data::Field* f = n.findField("DESCRICAO_MODELO_DOCUMENTO"))
                f->setValue(c.fieldByName("DESC_MODELO_DOCUMENTO_EFD").value());
            n.fieldByName("ID_MODELO_DOCUMENTO_EFD").setValue(c.fieldByName("ID_MODELO_DOCUMENTO_EFD").value());
            n.fieldByName("SERIE").setValue(c.fieldByName("SERIE_PADRAO").value());
            v_codigo_modelo_documento_old = campo("CODIGO_MODELO_DOCUMENTO");
        }
        // the key follows the model and the own numbering the category gave
        ExibeChaveAcesso();
        v_credito_icms_ativo_permanente = col("CREDITO_ICMS_ATIVO_PERMANENTE");
        if (vNFE_Produtor_Rural_ == 1) {
            nota_entrada::reabre(*Q_Parametros, {{"codigo_empresa", campo("CODIGO_EMPRESA")}});
            data::Query& p = *Q_Parametros;
            n.fieldByName("ESPECIE").setValue(p.isEmpty() ? Value() : p.fieldByName("ESPECIE_NFE_ENT_PRODUTOR_RURAL").value());
            n.fieldByName("SERIE").setValue(p.isEmpty() ? Value() : p.fieldByName("SERIE_NFE_ENT_PRODUTOR_RURAL").value());
        }

        // asset-credit invoices carry no values of their own
        bool ativo = col("CREDITO_ICMS_ATIVO_PERMANENTE") == 1;
        for (const char* f : {"TOTAL_PRODUTOS", "DESCONTOS", "DESPESAS_ACESSORIAS", "VALOR_SERVICO", "VALOR_TOTAL"})
            if (ativo) n.fieldByName(f).setFloat(0);
        for (ui::DbEdit* e : {DBEdit7, DBEdit8, DBEdit9, DBEdit29, DBEdit10}) {
            e->setEnabled(!ativo);
            e->setColor(ativo ? ui::clMenu : ui::clWindow);
        }
        botoesTitulo(!ativo && v_credito_icms_ativo_permanente == 0);
        grd_Titulo->setEnabled(true);

        grpInformacoesfisco->setVisible(false);
        grpInformacoesfisco->setWidth(Panel35->width() / 2);
        grpInformacoesfisco->setVisible(NFE_transferenciaICMS == 1);
        PnRecepcao->setVisible(col("SOLICITA_NUMERO_RECEPCAO") == 1);
        Estoque = col("ESTOQUE");
        TabSheetFrete->setTabVisible(false);
        bool frete = col("FRETE") == 1;
        lbUFDestino->setVisible(frete);
        cbUFDestino->setVisible(frete);
        Q_UF->close();
        if (frete) {
            pnDistribuicaoFinanceiraTopo->setVisible(true);
            Q_UF->open();
        } else {
            n.fieldByName("UF_DESTINO").clear();
        }

        int livro = col("LIVRO_FISCAL"), debito = col("CONTA_DEBITO");
        TabSheetImpostos->setTabVisible(livro != 0 || debito != 0);
        gbTributacao->setVisible(livro == 1 || col("INCLUIR_ESC_PIS_COFINS") == 1);
        gbOutrosImpostos->setVisible(debito == 1);
        TabSheetHistoricoBem->setTabVisible(col("INFORMAR_EQUIPAMENTO_ITEM") == 1);
        TabSheetInvoices->setTabVisible(col("UTILIZA_INVOICE") == 1);

        // purchase-side groups by the first setting that asks for one
        if (col("SOLICITAR_BOLETIM_OCORRENCIA") == 1) {
            GroupBox6->setVisible(true);
            GRB_RegraFinanceira->setVisible(UtilizaNovaDevolucaoFinanceira());
            GroupBox1->setVisible(false);
            GroupBoxOrdemAbastecimento->setVisible(false);
            solicita_boletim_ocorrencia = 1;
        } else if (col("EXIGE_ORDEM_ABASTECIMENTO") == 1) {
            for (ui::Control* g : {static_cast<ui::Control*>(GroupBox6), static_cast<ui::Control*>(GRB_RegraFinanceira),
                                   static_cast<ui::Control*>(GroupBox1)})
                g->setVisible(false);
            GroupBoxOrdemAbastecimento->setVisible(true);
            solicita_boletim_ocorrencia = 0;
        } else if (col("CONTRATO_DESPESA") == 1) {
            for (ui::Control* g : {static_cast<ui::Control*>(GroupBox6), static_cast<ui::Control*>(GRB_RegraFinanceira),
                                   static_cast<ui::Control*>(GroupBox1),
                                   static_cast<ui::Control*>(GroupBoxOrdemAbastecimento),
                                   static_cast<ui::Control*>(gbCartaFrete),
                                   static_cast<ui::Control*>(GroupBoxOCAnimais)})
                g->setVisible(false);
            if (grbContratoDespesas) grbContratoDespesas->setVisible(true);
            solicita_boletim_ocorrencia = 0;
            contrato_despesa_ = 1;
        } else {
            GroupBox6->setVisible(false);
            GRB_RegraFinanceira->setVisible(false);
            GroupBox1->setVisible(true);
            GroupBoxOrdemAbastecimento->setVisible(false);
            if (grbContratoDespesas) grbContratoDespesas->setVisible(false);
            solicita_boletim_ocorrencia = 0;
            contrato_despesa_ = 0;
        }
        if (UtilizaNovaDevolucaoFinanceira()) {
            if (col("EXIGE_ORDEM_COMPRA_ANIMAIS") == 1) {
                GroupBox6->setVisible(false);
                GRB_RegraFinanceira->setVisible(false);
                GroupBox1->setVisible(false);
                solicita_boletim_ocorrencia = 0;
                GroupBoxOCAnimais->setVisible(true);
            } else {
                GroupBoxOCAnimais->setVisible(false);
            }
        }
        tbsContabil->setTabVisible(configInt("UTILIZA_OBJETO_CUSTO_ENTRADA") == 1);
        configuraTransporte(c);

        // issuer: a customer for returns of goods sold
        bool devolucao = col("DEVOLUCAO") == 1;
        HabilitaFornecedorOuCliente(devolucao ? 1 : 0);
        n.fieldByName(devolucao ? "CODIGO_FORNECEDOR" : "CODIGO_CLIENTE").clear();
        bool complemento = col("NOTA_COMPLEMENTO") == 1;
        for (ui::Control* o : {static_cast<ui::Control*>(dbNFOrigem), static_cast<ui::Control*>(b_NF_Origem),
                               static_cast<ui::Control*>(dbSerieOrigem)})
            o->setVisible(complemento);
        for (const char* nomeRotulo : {"lb_dbNFOrigem", "lb_dbSerieOrigem"})
            if (auto* l = dynamic_cast<ui::Label*>(findComponent(nomeRotulo))) l->setVisible(complemento);
        if (!complemento) {
            n.fieldByName("NOTA_COMPLEMENTO").clear();
            n.fieldByName("SERIE_COMPLEMENTO").clear();
        }
        numeraNota(c);
        TabSheetDocumentos->setTabVisible(col("RELACIONAR_DOCUMENTOS") == 1);
        bool material = col("POSSUI_RECEPCAO_MATERIAL") == 1;
        gbRecepcaoFisica->setVisible(col("POSSUI_RECEPCAO_FISICA") == 1 || col("SOLICITAR_BOLETIM_OCORRENCIA") == 1 ||
                                     material);
        if (gbRecepcaoFisica->visible()) {
            ui::GridView& v = *view_RecepcaoFisica;
            for (const char* f : {"QTDE_NOTA", "QTDE_RECEPCAO", "QTDE_NF_COMPLEMENTO", "QTDE_NF_DEVOLUCAO", "DIFERENCA_QTDE"})
                if (ui::GridColumn* coluna = v.columnByFieldName(f)) coluna->visible = !material;
            for (const char* f : {"PESO_NOTA", "PESO_RECEPCAO", "PESO_NF_COMPLEMENTO", "PESO_NF_DEVOLUCAO", "DIFERENCA_PESO"})
                if (ui::GridColumn* coluna = v.columnByFieldName(f)) coluna->setCaption(material ? "Quantidade" : "Kg");
        }
        v_nf_importacao_cat108 = col("IMPORTACAO") == 1 && col("PORTARIA_CAT108_2013") == 1;
    }
    if (!cat->isEmpty() && !cat->fieldByName("OBRIGATORIO_ORDEM_COMPRA").isNull())
        obriga_ordem_compra = inteiro(*cat, "OBRIGATORIO_ORDEM_COMPRA");
    utiliza_workflow = int(numero(valor({"/*PRG #1754*/ SELECT NVL(MAX(NVL(ATIVO, 0)), 0) FROM KALDO_GER.GRUPO_WORKFLOW",
                                         " WHERE ID_TABELA_BASE = 1"})));
    panel_Solicitante->setVisible(utiliza_workflow == 1 && obriga_ordem_compra == 0 && contrato_despesa_ == 0);
    Panel1->setHeight(grbContratoDespesas && grbContratoDespesas->visible() ? 320 : 220);
    configuraComissao();
    SpeedButton8->setEnabled(solicita_boletim_ocorrencia == 1);
    SpeedButton9->setEnabled(solicita_boletim_ocorrencia == 1);
    AdicionaBO->enabled = ExcluiBO->enabled = solicita_boletim_ocorrencia == 1;
    if (texto("CODIGO_MODELO_DOCUMENTO") == "55" && inserindo) n.fieldByName("ESPECIE").setString("NFe");
    if (DBEdit28->focused()) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdtCNPJPessoa, DBEdit4, DBEdit25, DBEdit30, dbNFOrigem,
                                                                  dbSerieOrigem})
            if (c->canFocus()) {
                c->setFocus();
                break;
            }
    }
    ExibeAbaEnergia();
    exibePageControlInferior();
    HabilitaTransporte();
    v_sequencial_categoria_entrada_old = campo("SEQUENCIAL_CATEGORIA_ENTRADA");
    ExibeConsultaSefaz();
}

// The transport tab shows for freight, 88-record, import and reversal documents and the
// transport models; a freight category keeps its modality list.
void TF_Nota_Entrada_Detalhe_Novo::configuraTransporte(const data::Dataset& c) {
    auto col = [&c](const char* nomeColuna) { return inteiro(c, nomeColuna); };
    bool oculta = col("REGISTRO_88_GRF") != 1 && col("IMPORTACAO") != 1 && col("NFE_ESTORNO") != 1 &&
                  !em(texto("CODIGO_MODELO_DOCUMENTO"), {"57", "63", "67"}) && NFeEstorno != 1;
    tbsTransporte->setTabVisible(!oculta);
    if (oculta) {
        DBEdtPlaca->setEditMask("");
        for (ui::Control* v : std::initializer_list<ui::Control*>{lbVolumes, DBEdtQtdeVolumes, DBEdtEspecieVolumes})
            v->setVisible(false);
    } else {
        DBEdtPlaca->setEditMask("LLL 0A00");
        if (col("IMPORTACAO") == 1 || NFeEstorno == 1)
            for (ui::Control* v : std::initializer_list<ui::Control*>{lbVolumes, DBEdtQtdeVolumes, DBEdtEspecieVolumes})
                v->setVisible(true);
    }
    const std::initializer_list<ui::Control*> transporte = {
        lbPlaca, DBEdtPlaca, DBEdtUFPlaca, lbTransportadora, DBEdit13, b_transportadora, lbTransportadoraNome,
        lbModalidadeTransporte, DBEdit17, b_modalidade, lbModalidadeNome};
    if (col("FRETE") == 1 && oculta) {
        PnlTransporte->setVisible(true);
        Q_ModalidadeFrete->close();
        Q_ModalidadeFrete->open();
        for (ui::Control* t : transporte) t->setVisible(false);
    } else if (tbsTransporte->tabVisible()) {
        Q_ModalidadeFrete->close();
        Q_ModalidadeFrete->open();
        for (ui::Control* t : transporte) t->setVisible(true);
    }
}

// Own numbering of returns and of the invoices the company prints itself.
void TF_Nota_Entrada_Detalhe_Novo::numeraNota(const data::Dataset& c) {
    data::Query& n = nota();
    bool inserindo = n.state() == data::DatasetState::Insert;
    bool devolucao = inteiro(c, "DEVOLUCAO") == 1, imprime = inteiro(c, "IMPRIME_NOTA_DEVOLUCAO") == 1;
    data::Query& p = *Q_Parametros;
    auto parametro = [&p](const char* f) { return p.isEmpty() ? Value() : p.fieldByName(f).value(); };
    if (devolucao && inserindo && imprime && numero(parametro("CONTROLA_NUMERACAO_NOTA")) == 1) {
        n.fieldByName("SERIE").setValue(parametro("SERIE_MATERIA_PRIMA"));
        n.fieldByName("ESPECIE").setValue(parametro("ESPECIE_MATERIA_PRIMA"));
        if (campo("NOTA_ENTRADA").isNull()) {
            Value maior = valor(
                {"/*PRG #1754*/ SELECT GREATEST(NVL((SELECT MAX(S.NOTA_SAIDA) FROM KALDO_MAT.NOTA_SAIDA S",
                 "                                 WHERE S.CODIGO_EMPRESA = :empresa AND S.ESPECIE = :especie",
                 "                                   AND S.SERIE = :serie), 0),",
                 "                NVL((SELECT MAX(E.NOTA_ENTRADA) FROM KALDO_MAT.NOTA_ENTRADA E",
                 "                      WHERE E.CODIGO_EMPRESA = :empresa AND E.ESPECIE = :especie",
                 "                        AND E.SERIE = :serie AND E.ORIGEM = 'D'), 0)) FROM DUAL"},
                {{"empresa", campo("CODIGO_EMPRESA")}, {"especie", campo("ESPECIE")}, {"serie", campo("SERIE")}});
            n.fieldByName("NOTA_ENTRADA").setFloat(numero(maior) + 1);
        }
    } else if (devolucao && inserindo && imprime && situacao() != "F") {
        // a return numbered by hand takes the model's species and series
        nota_entrada::reabre(*Q_EspecieSerie);
        const data::Dataset& m = *Q_EspecieSerie;
        auto modelo = [&m](const char* f) { return m.isEmpty() ? Value() : m.fieldByName(f).value(); };
        if (!modelo("SERIE_PADRAO").isNull()) n.fieldByName("SERIE").setValue(modelo("SERIE_PADRAO"));
        n.fieldByName("ESPECIE").setValue(modelo("ESPECIE_PADRAO"));
        if (!modelo("FORMATO_SERIE").isNull()) n.fieldByName("SERIE").setValue(modelo("SERIE_FORMATADA"));
        if (vNFE_Produtor_Rural_ == 1) {
            n.fieldByName("ESPECIE").setValue(parametro("ESPECIE_NFE_ENT_PRODUTOR_RURAL"));
            n.fieldByName("SERIE").setValue(parametro("SERIE_NFE_ENT_PRODUTOR_RURAL"));
        }
    }
    const std::initializer_list<ui::Control*> numeracao = {DBEdit2, DBEdit3, DBEdit4, DBEdit25, DBEdit30};
    if (numero(parametro("UTILIZA_NFE")) == 1 && imprime) {
        if (inserindo) {
            std::string tipo = devolucao ? "DS" : vNFE_Produtor_Rural_ == 1 ? "NEP" : "NE";
            n.fieldByName("SERIE").setValue(parametro(devolucao ? "SERIE_DEVOLUCAO_SAIDA" : "SERIE_MATERIA_PRIMA"));
            n.fieldByName("ESPECIE").setValue(parametro(devolucao ? "ESPECIE_DEVOLUCAO_SAIDA" : "ESPECIE_MATERIA_PRIMA"));
            // the counter is stored as it is taken: the clerk types on with no write held
            Value numeroNota;
            U_KALDO::detail::semTransacao([&] { numeroNota = NumeroNFe(campo("CODIGO_EMPRESA"), tipo); });
            n.fieldByName("NOTA_ENTRADA").setValue(numeroNota);
            n.fieldByName("ORIGEM").setString("D");
        }
        for (ui::Control* e : numeracao) e->setEnabled(false);
        return;
    }
    if (inserindo) n.fieldByName("ORIGEM").setString("M");
    for (ui::Control* e : numeracao) e->setEnabled(true);
    if (situacao() != "F") aplicaEspecieSerieModelo(inserindo);
    if (vNFE_Produtor_Rural_ == 1 && situacao() != "F") {
        n.fieldByName("ESPECIE").setValue(parametro("ESPECIE_NFE_ENT_PRODUTOR_RURAL"));
        n.fieldByName("SERIE").setValue(parametro("SERIE_NFE_ENT_PRODUTOR_RURAL"));
    }
}

// ---- Tab change -----------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::PageControl1Change() {
    ui::TabSheet* aba = PageControl1->activePage();
    Value chave = chaveNota();
    std::string sit = situacao();
    auto reabre = [&chave](data::Query* q) {
        q->close();
        q->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
        q->open();
    };

    if (aba == TabSheetImpostos && gbTributacao->visible()) {
        if (numero(valor({"/*PRG #1754*/ SELECT COUNT(*) FROM KALDO_MAT.TRIBUTACAO_ENTRADA",
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                         {{"nota", chave}})) == 0)
            executa({"/*PRG #1754*/ BEGIN KALDO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:nota); COMMIT; END;"},
                    {{"nota", chave}});
        auto naturezas = abre({"/*PRG #1754*/ SELECT DISTINCT CODIGO_NATUREZA_OPERACAO FROM KALDO_MAT.TRIBUTACAO_ENTRADA",
                               " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota"},
                              {{"nota", chave}});
        std::vector<std::string> lista;
        for (naturezas->first(); !naturezas->eof(); naturezas->next())
            lista.push_back(naturezas->fieldByName("CODIGO_NATUREZA_OPERACAO").asString());
        Edit1->setItems(lista);
        Edit1->setText(lista.empty() ? std::string() : lista.front());
        if (Edit1->text().empty()) Label32->setCaption("");
        CarregaTributacaoNota();
    }
    if (aba == TabSheetItens) {
        reabre(Q_Item_Entrada);
        if (Q_Item_Entrada->isEmpty() && GERAR_ITEM_ENTRADA == 1) {
            // the generation commits at once: the header goes first
            if (sit != "F") gravaNota();
            executa({"/*PRG #1754*/ BEGIN KALDO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA(:nota); COMMIT; END;"},
                    {{"nota", chave}});
            reabre(Q_Item_Entrada);
        }
        cbCampoPesq->setItemIndex(0);
        edtPesquisaItem->setText("");
        if (TabSheetItens->enabled() && edtPesquisaItem->canFocus()) edtPesquisaItem->setFocus();
        if (ui::GridColumn* remessa = grd_ItensEntrada->view()->columnByFieldName("NOTA_REMESSA"))
            remessa->visible = vRealizaApontamentoRetornoNotaRemessa == 1;
    }
    ui::GridView& recepcao = *view_RecepcaoFisica;
    auto coluna = [&recepcao](const char* f) { return recepcao.columnByFieldName(f); };
    coluna("PRODUTO")->width = v_larguracoluna;
    habilitaDesabilitaCampos();
    // physical reception: outgoing invoices for occurrence reports, else complements and returns
    bool saida = solicita_boletim_ocorrencia == 1 && aba == TabSheetConferencia;
    recepcao.bands.at(6).visible = saida;
    recepcao.bands.at(7).visible = recepcao.bands.at(8).visible = !saida;
    for (const char* f : {"PESO_SAIDA", "QUANTIDADE_SAIDA"}) coluna(f)->visible = saida;
    for (const char* f : {"PESO_NF_COMPLEMENTO", "QTDE_NF_COMPLEMENTO", "PESO_NF_DEVOLUCAO", "QTDE_NF_DEVOLUCAO"})
        coluna(f)->visible = !saida;
    ui::GridColumn* tolerancia = coluna("TOLERANCIA_DESC");
    coluna("PRODUTO")->width = saida ? tolerancia->width + v_larguracoluna : v_larguracoluna;
    tolerancia->visible = !saida;
    if (!saida) tolerancia->band = 0;
    if (aba == TabSheetConferencia) {
        reabre(Q_Compra);
        TabSheetConferenciaShow();
    }
    if (aba == TabSheetHistoricoBem) reabre(Q_HistoricoEquip);
    if (aba == TabSheetFinanceiro) {
        if (sit != "F") gravaNota();
        Value inicio = U_KALDO::ConfigValue("Data_Sistema_Custo_NE");
        Value entrada = campo("DATA_ENTRADA");
        bool distribui = !inicio.isNull() && !entrada.isNull() && numero(inicio) <= numero(entrada);
        GrCusto->setVisible(distribui);
        if (distribui)
            executa({"/*PRG #1754*/ BEGIN kaldo_mat.pkg_nota_entrada_custo.Gera_Custo_Nota_Frete(:nota); COMMIT; END;"},
                    {{"nota", chave}});
        reabre(Q_DistribuicaoCusto);
        ReabreTotalCusto();
        if (tbsTituloReceber->tabVisible()) ReabreTituloCompensacao();
    }

    // tax-line buttons: automatic lines stay while the items make them
    auto botoesTributacao = [&](bool gera) {
        bool temLinha = Q_Grid_Tributacao->active() && !Q_Grid_Tributacao->isEmpty();
        if (TabSheetItens->tabVisible()) {
            if (temLinha) {
                bool manual = Q_Grid_Tributacao->fieldByName("ORIGEM").asString() != "A";
                b_exclui_tributacao->setEnabled(manual);
                ExcluiBO->enabled = manual;
            }
        } else if (temLinha) {
            ExcluiBO->enabled = true;
            b_exclui_tributacao->setEnabled(true);
            if (gera)
                executa({"/*PRG #1754*/ BEGIN KALDO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA(:nota); COMMIT; END;"},
                        {{"nota", chave}});
        } else {
            AdicionaBO->enabled = ExcluiBO->enabled = true;
            b_adiciona_tributacao->setEnabled(true);
            b_exclui_tributacao->setEnabled(true);
        }
    };
    botoesTributacao(true);
    if (auxT == 0) {
        bool titulos = Q_Titulo_Pagar->active() && !Q_Titulo_Pagar->isEmpty();
        DBDateEdit1->setEnabled(!titulos);
        DBDateEdit1->setReadOnly(titulos);
    }
    if (aba == TabSheetImpostos) reabreOutraTributacao();
    bool editavel = !em(sit, {"F", "C", "R", "O"});
    ativaDesativaTela(editavel);
    if (editavel) {
        // freeing the screen frees every header edit: the locks of items and titles hold
        habilitaDesabilitaCampos();
        botoesTributacao(false);
    }
    Panel13->setVisible(false);
    if (aba == TabSheetFinanceiro) {
        reabre(Q_Titulo_Pagar);
        controlaBotoesTitulosPagar();
    }
    if (aba == TabSheetDocumentos) {
        if (!Q_Parametros->active()) nota_entrada::reabre(*Q_Parametros, {{"codigo_empresa", campo("CODIGO_EMPRESA")}});
        reabreDocumentos();
        colunasDocumentos();
    }
    if (aba == TabSheetAnexos && !em(sit, {"F", "C", "R", "O"})) botoesAnexo();
    verificaWorkflow();
}

// ---- Header locks ---------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::habilitaDesabilitaCampos() {
    Value chave = chaveNota();
    for (data::Query* q : {Q_Item_Entrada, Q_Titulo_Pagar})
        if (!q->active()) {
            q->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chave);
            q->open();
        }
    bool trava = !Q_Item_Entrada->isEmpty() || !Q_Titulo_Pagar->isEmpty();
    for (ui::Control* c : std::initializer_list<ui::Control*>{DBEdit4, DBEdit25, DBEdit30, DBEdit1, DBEdtCNPJPessoa,
                                                              DBEdit31, DBEdit2, DBEdit3, DBDateEdit1, dbDataEmissao})
        c->setEnabled(!trava);
    if (!trava) DBEdit4->setEnabled(DBEdit28->enabled());
    DBDateEdit1->setReadOnly(trava);
    dbDataEmissao->setReadOnly(trava);
}

void TF_Nota_Entrada_Detalhe_Novo::HabilitaEdicaoCabecalho(bool Enabled) {
    travadaParaAnalise_ = !Enabled;
    pnTopoEsquerdo->setEnabled(Enabled);
    for (ui::Control* b : std::initializer_list<ui::Control*>{B_Grava, b_conferir_nota, btnProtocolo})
        b->setEnabled(Enabled);
    for (ui::Component* c : components()) {
        if (auto* aba = dynamic_cast<ui::TabSheet*>(c)) {
            if (aba != TabSheetConferencia && aba != tbsDivergenciaCompra && aba != TabSheetItens) aba->setEnabled(Enabled);
        } else if (auto* grupo = dynamic_cast<ui::GroupBox*>(c)) {
            grupo->setEnabled(Enabled);
        }
    }
    b_EnviarAnalise->setEnabled(true);
}

// ---- Date locks and the totals edits ----------------------------------------------------

namespace {

void travaDataPorBoletim(double fSolicitar, const data::Query& bo, const std::string& imprimeNota, ui::DbDateEdit* edit,
                         const char* campoTexto) {
    if (fSolicitar != 1) return;
    if (bo.active() && !bo.isEmpty() && imprimeNota == "1") {
        ui::messageDlg(std::string("Não é possível alterar a \"") + campoTexto +
                           "\", pois existe Boletim de Ocorrencia vinculado na Nota de Entrada ",
                       ui::MsgType::Warning, ui::Buttons_OK);
        edit->setReadOnly(true);
    } else {
        edit->setReadOnly(false);
    }
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::DBDateEdit1Enter() {
    travaDataPorBoletim(FsolicitarBoletimOcorrencia, *Q_BO, texto("IMPRIME_NOTA"), DBDateEdit1, "Data de Entrada");
}

void TF_Nota_Entrada_Detalhe_Novo::dbDataEmissaoEnter() {
    travaDataPorBoletim(FsolicitarBoletimOcorrencia, *Q_BO, texto("IMPRIME_NOTA"), dbDataEmissao, "Data de Emissão");
}

void TF_Nota_Entrada_Detalhe_Novo::DBDateEdit1Exit() { GRB_RegraFinanceira->setVisible(UtilizaNovaDevolucaoFinanceira()); }

void TF_Nota_Entrada_Detalhe_Novo::DBEdit9Enter() { old_despesas_acessorias = numero(campo("DESPESAS_ACESSORIAS")); }

// ---- Lookups --------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::Q_ModalidadeFreteBeforeOpen(data::Dataset&) {
    if (!Q_Parametros->active()) nota_entrada::reabre(*Q_Parametros, {{"codigo_empresa", campo("CODIGO_EMPRESA")}});
    Value versao = Q_Parametros->isEmpty() ? Value("3.10") : Q_Parametros->fieldByName("VERSAO_XML_NFE").value();
    Q_ModalidadeFrete->paramByName("VERSAO_XML_NFE").setValue(versao);
}

void TF_Nota_Entrada_Detalhe_Novo::Q_ModalidadeTransporteBeforeOpen(data::Dataset&) {
    Q_ModalidadeTransporte->paramByName("sequencial_categoria_entrada").setValue(campo("SEQUENCIAL_CATEGORIA_ENTRADA"));
}

void TF_Nota_Entrada_Detalhe_Novo::ExibePlacaVeiculo(bool visivel) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{lbPlaca, DBEdtPlaca, DBEdtUFPlaca}) c->setVisible(visivel);
    lbPlaca->setCaption("Placa Veículo / UF");
}

namespace {

// The older lookup dialog on `sql`; null when cancelled.
Value pesquisa(ui::Component* dono, std::vector<std::string> sql, int resultado, bool palavra) {
    TF_PesquisaGlobal p(dono);
    p.Query->sql = std::move(sql);
    p.ResultField = resultado;
    p.WordSearch = palavra;
    return p.Open();
}

void foca(ui::Control* c) {
    if (c->canFocus()) c->setFocus();
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::b_transportadoraClick() {
    foca(DBEdit13);
    Value v = pesquisa(this,
                       {"/*PRG#4407*/ SELECT Razao_Social \"Razão Social\", Sequencial_Transportadora \"Código\"",
                        "  FROM KALDO_VEN.TRANSPORTADORA WHERE razao_social LIKE :WordSearch ORDER BY Razao_Social"},
                       2, true);
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(v);
    DBEdit13Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit13Exit() {
    if (!editando(nota()) || !b_transportadora->enabled()) return;
    Value codigo = campo("SEQUENCIAL_TRANSPORTADORA");
    if (numero(codigo) <= 0) {
        nota().fieldByName("RAZAO_SOCIAL").clear();
        return;
    }
    auto t = abre({"/*PRG #1754*/ SELECT RAZAO_SOCIAL, PLACA_VEICULO, UF_PLACA, ID_ENTIDADE FROM KALDO_VEN.TRANSPORTADORA",
                   " WHERE SEQUENCIAL_TRANSPORTADORA = :codigo"},
                  {{"codigo", codigo}});
    if (t->isEmpty()) {
        ui::messageDlg("Tranportadora não encontrada ou não cadastrada!", ui::MsgType::Warning, ui::Buttons_OK);
        foca(DBEdit13);
        throw rtl::Abort();
    }
    nota().fieldByName("PLACA_VEICULO").setValue(t->fieldByName("PLACA_VEICULO").value());
    nota().fieldByName("UF_PLACA").setValue(t->fieldByName("UF_PLACA").value());
    nota().fieldByName("RAZAO_SOCIAL").setValue(t->fieldByName("RAZAO_SOCIAL").value());
    if (U_KALDO::EntidadeAtiva(t->fieldByName("ID_ENTIDADE").asInteger()) == 0) {
        ui::messageDlg("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

void TF_Nota_Entrada_Detalhe_Novo::b_modalidadeClick() {
    foca(DBEdit17);
    Value v = pesquisa(this,
                       {"/*PRG#4407*/ SELECT CODIGO \"Código\", DESCRICAO \"Descrição\"",
                        "  FROM KALDO_MAT.MODALIDADE_TRANSPORTE WHERE DESCRICAO LIKE :WordSearch ORDER BY DESCRICAO"},
                       1, true);
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("CODIGO_MODALIDADE_TRANSPORTE").setValue(v);
    DBEdit17Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit17Exit() {
    if (!editando(nota())) return;
    data::Query& n = nota();
    std::string codigo = rtl::trim(DBEdit17->text());
    if (codigo.empty()) {
        n.fieldByName("ID_MODALIDADE_TRANSPORTE").clear();
        n.fieldByName("DESCRICAO_MODALIDADE_TRANSP").setString("");
        n.fieldByName("UTILIZA_PLACA").setInteger(0);
        return;
    }
    auto m = abre({"/*PRG #1754*/ SELECT ID_MODALIDADE_TRANSPORTE, DESCRICAO, UTILIZA_PLACA",
                   "  FROM KALDO_MAT.MODALIDADE_TRANSPORTE WHERE CODIGO = :codigo"},
                  {{"codigo", Value(codigo)}});
    if (m->isEmpty()) {
        ui::messageDlg("Modalidade de Transporte não encontrada!", ui::MsgType::Warning, ui::Buttons_OK);
        foca(DBEdit17);
        throw rtl::Abort();
    }
    n.fieldByName("ID_MODALIDADE_TRANSPORTE").setValue(m->fieldByName("ID_MODALIDADE_TRANSPORTE").value());
    n.fieldByName("DESCRICAO_MODALIDADE_TRANSP").setValue(m->fieldByName("DESCRICAO").value());
    n.fieldByName("UTILIZA_PLACA").setValue(m->fieldByName("UTILIZA_PLACA").value());
    ExibePlacaVeiculo(m->fieldByName("UTILIZA_PLACA").asInteger() == 1);
}

namespace {

const char* sqlCidades = "/*PRG #1754*/ SELECT id_cidade \"Código\", Descricao \"Cidade\", UF \"UF\" FROM KALDO_FIN.CIDADE";

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::btnCidadeOrigemClick() {
    foca(DBEdit19);
    TF_PesquisaGlobal5 p(this);
    Value v = p.Open(sqlCidades, 1, 2, 1, pgWordSearch, "");
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("ORIGEM_FRETE").setValue(v);
    DBEdit19Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::btnCidadeDestinoClick() {
    foca(DBEdit22);
    TF_PesquisaGlobal5 p(this);
    Value v = p.Open(sqlCidades, 1, 2, 1, pgWordSearch, "");
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("DESTINO_FRETE").setValue(v);
    DBEdit22Exit();
}

namespace {

// The name of `codigo` (null when none).
Value nomeDe(const char* tabela, const char* colunaNome, const char* colunaChave, const Value& codigo) {
    if (codigo.isNull()) return Value();
    return valor({std::string("/*PRG #1754*/ SELECT ") + colunaNome + " FROM " + tabela + " WHERE " + colunaChave +
                  " = :codigo"},
                 {{"codigo", codigo}});
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::DBEdit19Exit() {
    if (!editando(nota())) return;
    nota().fieldByName("CID_ORIG_DESC").setValue(nomeDe("KALDO_FIN.CIDADE", "DESCRICAO", "ID_CIDADE", campo("ORIGEM_FRETE")));
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit22Exit() {
    if (!editando(nota())) return;
    nota().fieldByName("CID_DEST_DESC").setValue(nomeDe("KALDO_FIN.CIDADE", "DESCRICAO", "ID_CIDADE", campo("DESTINO_FRETE")));
}

void TF_Nota_Entrada_Detalhe_Novo::b_moedaClick() {
    foca(DBEdit31);
    Value v = pesquisa(this, {"/*PRG #1754*/ SELECT descricao \"Descrição\", codigo_indice \"Código\" FROM KALDO_FIN.INDICE",
                              " ORDER BY descricao"},
                       2, false);
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("CODIGO_INDICE").setValue(v);
    DBEdit31Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit31Exit() {
    if (!editando(nota())) return;
    nota().fieldByName("DESCRICAO_INDICE").setValue(nomeDe("KALDO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE",
                                                           campo("CODIGO_INDICE")));
}

void TF_Nota_Entrada_Detalhe_Novo::b_objeto_custoClick() {
    foca(DBEdit24);
    bool vinculados = false;
    if (plano_contas_unificado_ == 1) {
        verifica_conta_contabil(numero(campo("CODIGO_EMPENHO")));
        vinculados = !Q_ContaContabil->isEmpty() && Q_ContaContabil->fieldByName("POSSUI_OBJETO_CUSTO").asInteger() > 1;
    }
    TF_PesquisaGlobal p(this);
    p.Query->sql = {"/*PRG #1754*/ SELECT O.descricao \"Descrição\", O.Codigo_Objeto_Custo \"Código\"",
                    "  FROM KALDO_GER.OBJETO_CUSTO O WHERE O.Ativo = 1"};
    if (vinculados) {
        p.Query->sql.add("   AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO");
        p.Query->sql.add("        FROM kaldo_fis.conta_contabil_objeto_custo X");
        p.Query->sql.add("       WHERE X.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil)");
    }
    p.Query->sql.add(" ORDER BY O.descricao");
    if (vinculados)
        p.Query->paramByName("codigo_conta_contabil")
            .setValue(Q_ContaContabil->fieldByName("CODIGO_CONTA_CONTABIL").value());
    p.ResultField = 2;
    Value v = p.Open();
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("CODIGO_OBJETO_CUSTO").setValue(v);
    DBEdit24Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit24Exit() {
    if (!editando(nota())) return;
    Value codigo = campo("CODIGO_OBJETO_CUSTO");
    nota().fieldByName("DESCRICAO_OBJETO_CUSTO")
        .setValue(nomeDe("KALDO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", codigo));
    if (rtl::trim(DBEdit24->text()).empty()) return;
    auto o = abre({"/*PRG #1754*/ SELECT ativo FROM KALDO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :codigo"},
                  {{"codigo", codigo}});
    const data::Field* ativo = o->isEmpty() ? nullptr : &o->fieldByName("ativo");
    if (!ativo || (!ativo->isNull() && ativo->asFloat() == 0)) {
        ui::messageDlg("Objeto de Custo não esta Ativo!!", ui::MsgType::Warning, ui::Buttons_OK);
        foca(DBEdit24);
        throw rtl::Abort();
    }
}

void TF_Nota_Entrada_Detalhe_Novo::b_empenhoClick() {
    foca(DBEdit23);
    TF_PesquisaGlobal p(this);
    p.Query->sql = {"/*PRG #1754*/ SELECT e.descricao \"Descrição\", e.Codigo_Empenho \"Código\"",
                    "  FROM KALDO_GER.EMPENHO e WHERE e.ativo = 1 AND e.tipo_empenho_financeiro = 1"};
    if (plano_contas_unificado_ == 1) {
        for (const char* linha : {"   AND e.Codigo_Empenho IN (SELECT c.CONTA FROM KALDO_FIS.CONTA_CONTABIL c",
                                  "        WHERE (c.CODIGO_EMPRESA = :codigo_empresa OR c.CODIGO_EMPRESA IN",
                                  "               (SELECT f.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL f",
                                  "                 WHERE f.CODIGO_EMPRESA_FILIAL = :codigo_empresa))",
                                  "          AND kaldo_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 0)"})
            p.Query->sql.add(linha);
    }
    p.Query->sql.add(" ORDER BY e.descricao");
    if (plano_contas_unificado_ == 1) p.Query->paramByName("codigo_empresa").setValue(campo("CODIGO_EMPRESA"));
    p.ResultField = 2;
    Value v = p.Open();
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("CODIGO_EMPENHO").setValue(v);
    DBEdit23Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit23Exit() {
    if (!editando(nota())) return;
    Value codigo = campo("CODIGO_EMPENHO");
    nota().fieldByName("DESCRICAO_EMPENHO").setValue(nomeDe("KALDO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", codigo));
    if (rtl::trim(DBEdit23->text()).empty()) return;
    bool unificado = plano_contas_unificado_ == 1;
    if (unificado) verifica_conta_contabil(numero(codigo));
    auto e = abre({"/*PRG #1754*/ SELECT ativo, tipo_empenho_financeiro",
                   "  FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = :codigo"},
                  {{"codigo", codigo}});
    if (e->isEmpty()) return;
    auto zero = [&e](const char* f) { return !e->fieldByName(f).isNull() && e->fieldByName(f).asFloat() == 0; };
    std::string msg;
    if (zero("ativo"))
        msg = unificado ? "Conta Contábil Desativada!!" : "Empenho Desativado!!";
    else if (zero("tipo_empenho_financeiro"))
        msg = unificado ? "Conta Contábil não ativada para Financeiro!!" : "Empenho não ativado para Financeiro!!";
    if (msg.empty()) return;
    ui::messageDlg(msg, ui::MsgType::Warning, ui::Buttons_OK);
    foca(DBEdit23);
    throw rtl::Abort();
}

void TF_Nota_Entrada_Detalhe_Novo::verifica_conta_contabil(double codigo_empenho) {
    Q_ContaContabil->close();
    Q_ContaContabil->paramByName("codigo_empenho").setFloat(codigo_empenho);
    Q_ContaContabil->paramByName("codigo_empresa").setValue(campo("CODIGO_EMPRESA"));
    Q_ContaContabil->open();
    editaNota();
    data::Query& n = nota();
    int centro = Q_ContaContabil->isEmpty() ? 0 : int(Q_ContaContabil->fieldByName("POSSUI_CENTRO_CUSTO").asInteger());
    int objetos = Q_ContaContabil->isEmpty() ? 0 : int(Q_ContaContabil->fieldByName("POSSUI_OBJETO_CUSTO").asInteger());
    auto trava = [this](bool travado) {
        b_objeto_custo->setEnabled(!travado);
        DBEdit24->setReadOnly(travado);
    };
    if (centro == 1 && objetos == 1) {
        n.fieldByName("CODIGO_OBJETO_CUSTO").setValue(Q_ContaContabil->fieldByName("CODIGO_OBJETO_CUSTO").value());
        n.fieldByName("DESCRICAO_OBJETO_CUSTO").setValue(Q_ContaContabil->fieldByName("DESCRICAO").value());
        trava(true);
    } else if (centro != 0) {
        if (situacao() != "F") trava(false);
    } else {
        n.fieldByName("CODIGO_OBJETO_CUSTO").clear();
        n.fieldByName("DESCRICAO_OBJETO_CUSTO").clear();
        trava(true);
    }
}

void TF_Nota_Entrada_Detalhe_Novo::b_solicitanteClick() {
    Value v = pesquisa(this,
                       {"/*PRG #1754*/ SELECT f.nome \"Nome\", f.codigo_funcionario \"Código\"",
                        "  FROM KALDO_RH.FUNCIONARIO f JOIN KALDO_VEN.V_ENTIDADE e ON e.id_entidade = f.id_entidade",
                        " WHERE f.nome LIKE :WordSearch ORDER BY f.nome"},
                       2, true);
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("CODIGO_FUNCIONARIO").setValue(v);
    DBEdit11Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit11Exit() {
    auto f = abre({"/*PRG #1754*/ SELECT NOME, ID_ENTIDADE FROM KALDO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :codigo"},
                  {{"codigo", campo("CODIGO_FUNCIONARIO")}});
    Value nomeFuncionario = f->isEmpty() ? Value() : f->fieldByName("NOME").value();
    if (editando(nota())) nota().fieldByName("NOME").setValue(nomeFuncionario);
    if (nomeFuncionario.isNull() || data::valueAsString(nomeFuncionario).empty()) return;
    if (U_KALDO::EntidadeAtiva(f->fieldByName("ID_ENTIDADE").asInteger()) == 0) {
        ui::messageDlg("Atenção! Esse Solicitante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                       ui::MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

namespace {

// Receptions of the company and the supplier's entity that no purchase invoice took yet.
const char* sqlRecepcoesLivres =
    "  FROM KALDO_VEN.RECEPCAO_PRODUTO r"
    " WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA n"
    "                    WHERE n.NOTA_ENTRADA = r.numero_nota_entrada AND n.SERIE = r.serie)"
    "   AND r.codigo_empresa = :empresa"
    "   AND r.id_entidade = (SELECT f.ID_ENTIDADE FROM KALDO_MAT.FORNECEDOR f WHERE f.CODIGO_FORNECEDOR = :fornecedor)";

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton7Click() {
    TF_PesquisaGlobal5 p(this);
    p.Valores = {{"empresa", campo("CODIGO_EMPRESA")}, {"fornecedor", campo("CODIGO_FORNECEDOR")}};
    Value v = p.Open(std::string("/*PRG #1754*/ SELECT r.id_recepcao_produto \"Código Recepção\", r.data_recepcao \"Data\","
                                 " r.numero_romaneio \"Nº Romaneio\"") +
                         sqlRecepcoesLivres +
                         "   AND NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA n2"
                         "                    WHERE n2.ID_RECEPCAO_PRODUTO = r.id_recepcao_produto)",
                     1, 1, 1, pgWordSearch, "");
    if (v.isNull()) return;
    editaNota();
    nota().fieldByName("ID_RECEPCAO_PRODUTO").setValue(v);
    DBEdit16Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit16Exit() {
    data::Field& recepcao = nota().fieldByName("ID_RECEPCAO_PRODUTO");
    if (recepcao.isNull()) return;
    // a reception already taken is refused unless it is the one this invoice was read with
    bool nova = nota().state() == data::DatasetState::Insert ||
                (nota().state() == data::DatasetState::Edit && !(recepcao.value() == recepcao.oldValue()));
    Value existe = valor({std::string("/*PRG #1754*/ SELECT COUNT(*)") + sqlRecepcoesLivres,
                         "   AND r.id_recepcao_produto = :recepcao",
                         "   AND (:nova = 0 OR NOT EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_ENTRADA n2",
                         "                                  WHERE n2.ID_RECEPCAO_PRODUTO = r.id_recepcao_produto))"},
                        {{"empresa", campo("CODIGO_EMPRESA")},
                         {"fornecedor", campo("CODIGO_FORNECEDOR")},
                         {"recepcao", recepcao.value()},
                         {"nova", Value(nova ? 1 : 0)}});
    if (numero(existe) > 0) return;
    ui::messageDlg("Recepção do Produto não informada no Sistema!", ui::MsgType::Warning, ui::Buttons_OK);
    recepcao.clear();
    foca(DBEdit16);
    throw rtl::Abort();
}
