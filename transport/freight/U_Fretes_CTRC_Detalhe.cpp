/*
 * Edits one freight bill held in the list window's Q_Fretes, so the list and this window share the
 * same current row and its edit state. The constructor builds the tabs and binds the edits to the
 * list's data source. Leaving a code field runs a handler that looks the code up, refreshes
 * captions and, where needed, copies values into the bill. FormShow fills the defaults of a new
 * bill or replays those handlers for a stored one, then locks a released bill. The transported
 * invoices live in this window's own cached query, which is reopened after the note window has
 * worked on it.
 */
#include "transport/freight/U_Fretes_CTRC_Detalhe.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "transport/freight/RegrasFrete.h"
#include "transport/freight/U_Fretes_CTRC.h"
#include "transport/freight/U_Frete_CTRC_Nota.h"

using data::Value;
using ui::MsgType;
using U_KALDO::detail::valor;

namespace {

// Refuses the input: shows the message, moves the focus when a control is given (null is allowed),
// then throws Abort. The throw comes last, so message and focus are done by then, and nothing
// after a call to recusa runs in the caller; handlers count on that and have no return after it.
void recusa(const std::string& texto, MsgType tipo, ui::Control* foco) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    if (foco) foco->setFocus();
    throw rtl::Abort();
}

std::string texto(const Value& v) { return data::valueAsString(v); }

} // namespace

// Ties a bill column to the SQL of its F3 search. The constructor hooks the key to the edit bound
// to that column, and a column without a control is skipped. Pesquisa can supply just :USUARIO and
// :EMPRESA, so a new search that names another parameter needs a change there too.
const TF_Fretes_CTRC_Detalhe::Busca TF_Fretes_CTRC_Detalhe::kBuscas[] = {
    {"ID_ENTIDADE_REMETENTE", kEntidades},
    {"ID_ENTIDADE_DESTINATARIO", kEntidades},
    {"ID_ENTIDADE_CONSIGNATARIO", kEntidades},
    {"ID_CIDADE_PLACA", kCidades},
    {"ID_CIDADE_COLETA", kCidades},
    {"ID_CIDADE_ENTREGA", kCidades},
    {"TRANSPORTADORA", "SELECT SEQUENCIAL_TRANSPORTADORA \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM KALDO_VEN.TRANSPORTADORA"
                       " ORDER BY RAZAO_SOCIAL"},
    {"CODIGO_MOTORISTA", "SELECT CODIGO_FUNCIONARIO \"Código\", NOME \"Motorista\" FROM KALDO_RH.FUNCIONARIO ORDER BY NOME"},
    {"CODIGO_VEICULO", "SELECT DISTINCT CODIGO_EQUIPAMENTO \"Código\", SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO),"
                       " 1, 30) \"Descrição\", NUMERO_PLACA \"Placa\" FROM KALDO_FRO.EQUIPAMENTO ORDER BY 1"},
    {"ID_VIAGEM_TRANSPORTADORA", "SELECT ID_VIAGEM_TRANSPORTADORA \"Código\", CODIGO_EMPRESA \"Empresa\", DATA \"Data\","
                                 " PLACA_VEICULO \"Placa Veículo\", CODIGO_MOTORISTA \"Motorista\""
                                 " FROM KALDO_VEN.VIAGEM_TRANSPORTADORA"},
    {"ID_NATUREZA_CARGA", "SELECT ID_NATUREZA_CARGA \"Código\", DESCRICAO \"Descrição\" FROM KALDO_PEC.NATUREZA_CARGA"
                          " WHERE NVL(SITUACAO, 'A') <> 'I'"},
    {"ID_PRECO_FRETE", "SELECT ID_PRECO_FRETE \"Código\", COMPLEMENTO_CIDADE \"Descrição\","
                       " DECODE(TIPO_FRETE, 1, 'CARNE', 2, 'FARINHA', 3, 'SEBO') \"Tipo Frete\" FROM KALDO_PEC.PRECO_FRETE"
                       " WHERE CODIGO_EMPRESA = :EMPRESA ORDER BY COMPLEMENTO_CIDADE, TIPO_FRETE"},
    {"CODIGO_NATUREZA_OPERACAO", "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", DESCRICAO \"Nome\""
                                 " FROM KALDO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'S' ORDER BY DESCRICAO"},
    {"SITUACAO_TRIBUTACAO_ICMS", "SELECT CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"descrição\""
                                 " FROM KALDO_FIS.SITUACAO_TRIBUTARIA ORDER BY DESCRICAO"},
};

// lista must be a live list window and has to outlive this one: the bill edits point at its
// DS_Fretes and the handlers read its queries and parameters.
TF_Fretes_CTRC_Detalhe::TF_Fretes_CTRC_Detalhe(TF_Fretes_CTRC* lista) : TF_DetailGrid2(lista), Lista(lista) {
    setCaption("Detalhes Fretes");
    PageControl1 = create<ui::PageControl>("PageControl1", this);
    PageControl1->setAlign(ui::Align::Client);
    tsCTRC = create<ui::TabSheet>("tsCTRC", PageControl1, "&CTRC");
    tsAdicionais = create<ui::TabSheet>("tsAdicionais", PageControl1, "Dados Adicionais");
    tsNotas = create<ui::TabSheet>("tsNotas", PageControl1, "&Nota Fiscal Transportada");

    auto* cab = create<ui::GroupBox>("gbCabecalho", tsCTRC, "");
    auto* numero = edita("DBEditNumero", cab, "NUMERO_CTRC", "N.° do CTRC");
    static_cast<ui::Edit*>(numero)->setCharCase(ui::CharCase::Upper);
    // Read-only because the key comes from a database sequence in FormShow, and the transported
    // notes are linked to the bill by it.
    edita("DBEditChave", cab, "ID_FRETE_CTRC", "Chave")->setReadOnly(true);
    edita("DBEditSerie", cab, "SERIE", "Série");
    edita("DBEditEmissao", cab, "DATA_EMISSAO", "Data de Emissão");
    edita("DBEditRetorno", cab, "DATA_RETORNO", "Data de Retorno");
    edita("DBEditPrevisao", cab, "DATA_PREVISAO_ENTREGA", "Data Previsão Entrega");
    auto* quem = create<ui::DbRadioGroup>("rgQuemPaga", cab, "Frete");
    quem->setItems({"Pago", "A Pagar", "Outros"});
    // The values run parallel to the captions and are what the column stores: "Pago" is 0, "A
    // Pagar" is 1 and "Outros" is 3, so the position in the group is not the stored code.
    quem->values = {"0", "1", "3"};
    quem->setDataSource(&Lista->DS_Fretes);
    quem->setDataField("QUEMPAGA");
    auto* tipoPreco = create<ui::DbRadioGroup>("rgTipoPreco", cab, "Tipo de Frete ");
    tipoPreco->setItems({"Carne", "Farinha", "Sebo"});
    // These codes are the same as TIPO_FRETE in the price table (1 CARNE, 2 FARINHA, 3 SEBO),
    // which lets PrecoFreteExit copy that column straight into TIPO_PRECO.
    tipoPreco->values = {"1", "2", "3"};
    tipoPreco->setDataSource(&Lista->DS_Fretes);
    tipoPreco->setDataField("TIPO_PRECO");
    auto* viagem = create<ui::DbRadioGroup>("rgTipoViagem", cab, "");
    viagem->setItems({"Ida", "Volta"});
    viagem->values = {"I", "V"};
    viagem->setDataSource(&Lista->DS_Fretes);
    viagem->setDataField("TIPO_VIAGEM");
    auto* servico = create<ui::DbRadioGroup>("rgTipoServico", cab, "");
    servico->setItems({"Normal", "Subcontratação"});
    servico->values = {"0", "1"};
    servico->setDataSource(&Lista->DS_Fretes);
    servico->setDataField("TIPO_SERVICO");

    auto* rem = create<ui::GroupBox>("gbRemetente", tsCTRC, "Remetente");
    // The exit handlers are also called from Pesquisa after a search, and several of them from
    // FormShow, so they must work from the field values and not from which control has the focus.
    edita("DBEditRemetente", rem, "ID_ENTIDADE_REMETENTE", "Entidade")->onExit = [this] { RemetenteExit(); };
    cbRuralRemetente = create<ui::DbCheckBox>("cbRuralRemetente", rem, "Pr. Rural");
    cbRuralRemetente->setDataSource(&Lista->DS_Fretes);
    cbRuralRemetente->setDataField("PROPRIEDADE_RURAL_REMETENTE");
    edita("DBEditPropRemetente", rem, "ID_PROPRIEDADE_REMETENTE", "")->onExit = [this] { PropRemetenteExit(); };
    btnPropRemetente = create<ui::Button>("btnPropRemetente", rem, "...");
    btnPropRemetente->setKind(ui::ButtonKind::Speed);
    lblRemetente = create<ui::Label>("lblRemetente", rem);
    lblEnderecoRemetente = create<ui::Label>("lblEnderecoRemetente", rem);
    lblCidadeRemetente = create<ui::Label>("lblCidadeRemetente", rem);
    lblUFRemetente = create<ui::Label>("lblUFRemetente", rem);
    lblCPFRemetente = create<ui::Label>("lblCPFRemetente", rem);
    lblInscricaoRemetente = create<ui::Label>("lblInscricaoRemetente", rem);

    auto* dest = create<ui::GroupBox>("gbDestinatario", tsCTRC, "Destinatário");
    edita("DBEditDestinatario", dest, "ID_ENTIDADE_DESTINATARIO", "Entidade")->onExit = [this] { DestinatarioExit(); };
    cbRuralDestinatario = create<ui::DbCheckBox>("cbRuralDestinatario", dest, "Pr. Rural");
    cbRuralDestinatario->setDataSource(&Lista->DS_Fretes);
    cbRuralDestinatario->setDataField("PROPRIEDADE_RURAL_DESTINATARIO");
    edita("DBEditPropDestinatario", dest, "ID_PROPRIEDADE_DESTINATARIO", "")->onExit = [this] {
        PropDestinatarioExit();
    };
    btnPropDestinatario = create<ui::Button>("btnPropDestinatario", dest, "...");
    btnPropDestinatario->setKind(ui::ButtonKind::Speed);
    lblDestinatario = create<ui::Label>("lblDestinatario", dest);
    edita("DBEditEnderecoDest", dest, "ENDERECO_DESTINATARIO", "");
    edita("DBEditCidadeDest", dest, "CIDADE_DESTINATARIO", "");
    edita("DBEditUFDest", dest, "UF_DESTINATARIO", "");
    lblCPFDestinatario = create<ui::Label>("lblCPFDestinatario", dest);
    lblInscricaoDestinatario = create<ui::Label>("lblInscricaoDestinatario", dest);

    auto* vei = create<ui::GroupBox>("gbVeiculo", tsCTRC, "Veículo");
    edita("DBEditVeiculo", vei, "CODIGO_VEICULO", "Cód. Veículo")->onExit = [this] { VeiculoExit(); };
    edita("DBEditMarca", vei, "MARCA_VEICULO", "Marca");
    edita("DBEditPlaca", vei, "PLACA", "Placa");
    edita("DBEditUFPlaca", vei, "UF_PLACA_V", "UF")->onExit = [this] { UfPlacaExit(); };
    edita("DBEditCarreta", vei, "PLACA_CARRETA", "Carreta");
    edita("DBEditCidadePlaca", vei, "ID_CIDADE_PLACA", "Cidade")->onExit = [this] { CidadePlacaExit(); };
    lblCidadePlaca = create<ui::Label>("lblCidadePlaca", vei);
    edita("DBEditTransportadora", vei, "TRANSPORTADORA", "Transportadora")->onExit = [this] { TransportadoraExit(); };
    edita("DBEditMotorista", vei, "CODIGO_MOTORISTA", "Motorista")->onExit = [this] { MotoristaExit(); };
    edita("DBEditViagem", vei, "ID_VIAGEM_TRANSPORTADORA", "Viagem");

    auto* comp = create<ui::GroupBox>("gbComposicao", tsCTRC, "Composição do Frete");
    auto* preco = edita("DBEditPrecoFrete", comp, "ID_PRECO_FRETE", "Preço Frete");
    // Entering remembers the price code and leaving compares with it, so the two handlers have to
    // stay paired on the same edit.
    preco->onEnter = [this] { PrecoFreteEnter(); };
    preco->onExit = [this] { PrecoFreteExit(); };
    lblPrecoFrete = create<ui::Label>("lblPrecoFrete", comp);
    lblValorTonelada = create<ui::Label>("lblValorTonelada", comp);
    edita("DBEditNatureza", comp, "ID_NATUREZA_CARGA", "Natureza da Carga")->onExit = [this] { NaturezaCargaExit(); };
    lblNatureza = create<ui::Label>("lblNatureza", comp);
    edita("DBEditPeso", comp, "PESO_FRETE", "Frete Peso/Vol");
    // From here to the end of the constructor the name valor means this edit and hides the lookup
    // function valor brought in by the using line at the top.
    auto* valor = edita("DBEditValorFrete", comp, "VALOR_SUBTOTAL", "Valor do Frete");
    valor->onEnter = [this] { ValorFreteEnter(); };
    valor->onExit = [this] { Calcula_Total(); };
    // The four surcharges share one exit handler, because any of them changes both the ICMS base
    // and the total.
    for (auto [nome, coluna, titulo] : {std::tuple{"DBEditSecCat", "VALOR_SEC_CAT", "Sec/Cat"},
                                        std::tuple{"DBEditDespesas", "VALOR_DESPESAS", "Despesas"},
                                        std::tuple{"DBEditPedagio", "VALOR_PEDAGIO", "Pedágio"},
                                        std::tuple{"DBEditOutros", "VALOR_OUTROS", "Outros"}})
        edita(nome, comp, coluna, titulo)->onExit = [this] { Calcula_Total(); };
    edita("DBEditBase", comp, "BASE_CALCULO", "Base de Cálculo")->onEnter = [this] { Calcula_Total(); };
    edita("DBEditAliquota", comp, "ALIQUOTA", "Alíquota")->onExit = [this] { AliquotaExit(); };
    edita("DBEditICMS", comp, "VALOR_ICMS", "Valor do ICMS");
    edita("DBEditSitTrib", comp, "SITUACAO_TRIBUTACAO_ICMS", "Sit. Trib. ICMS")->onExit = [this] { SituacaoIcmsExit(); };
    edita("DBEditAliqReducao", comp, "ALIQUOTA_REDUCAO", "Aliquota Red");
    // Entering the total works it out again. This picks up a VALOR_ICMS that changed after the
    // last component was left, as neither the ICMS edit nor AliquotaExit recalculates the total.
    edita("DBEditTotal", comp, "VALOR_TOTAL", "Total Prestação")->onEnter = [this] { Calcula_Total(); };
    edita("DBEditCFOP", comp, "CODIGO_NATUREZA_OPERACAO", "CFOP");

    auto* cons = create<ui::GroupBox>("gbConsignatario", tsCTRC, "Consignatário");
    edita("DBEditConsignatario", cons, "ID_ENTIDADE_CONSIGNATARIO", "Consignatário")->onExit = [this] {
        ConsignatarioExit();
    };
    edita("DBEditEnderecoCons", cons, "ENDERECO_CONSIGNATARIO", "");
    edita("DBEditCidadeCons", cons, "CIDADE_CONSIGNATARIO", "");
    edita("DBEditUFCons", cons, "UF_CONSIGNATARIO", "");

    // The lambda reads lblColeta through this when it runs, so the label may be created after the
    // handler is assigned; capturing the pointer by value here would take it before it is set.
    edita("DBEditColeta", tsAdicionais, "ID_CIDADE_COLETA", "Local de Coleta")->onExit = [this] {
        LocalExit("ID_CIDADE_COLETA", lblColeta);
    };
    lblColeta = create<ui::Label>("lblColeta", tsAdicionais);
    edita("DBEditEntrega", tsAdicionais, "ID_CIDADE_ENTREGA", "Local da Entrega")->onExit = [this] {
        LocalExit("ID_CIDADE_ENTREGA", lblEntrega);
    };
    lblEntrega = create<ui::Label>("lblEntrega", tsAdicionais);
    create<ui::Label>("lblObservacoes", tsAdicionais, "Observações");
    auto* obs = create<ui::DbMemo>("DBMemoObservacao", tsAdicionais);
    obs->setDataSource(&Lista->DS_Fretes);
    obs->setDataField("OBSERVACAO");
    // ObservacaoPadrao counts on this limit when it decides whether the standard text still fits;
    // change the two together.
    obs->setMaxLength(200);
    obs->setCharCase(ui::CharCase::Upper);
    b_observacao_padrao = create<ui::Button>("b_observacao_padrao", tsAdicionais, "Observação Padrão (F8)");
    b_condicoes = create<ui::Button>("b_condicoes", tsAdicionais, "");
    b_condicoes->setKind(ui::ButtonKind::Speed);
    b_condicoes->setHint("Condições Especiais de Transpoortes");
    auto* seg = create<ui::GroupBox>("gbSeguradora", tsAdicionais, "Seguradora");
    edita("DBEditRNTRC", seg, "NUMERO_RNTRC", "RNTRC");
    edita("DBEditSeguradora", seg, "SEGURADORA", "Seguradora");
    edita("DBEditApolice", seg, "NUMERO_APOLICE", "Apólice");
    edita("DBEditAverbacao", seg, "AVERBACAO", "Averbação");
    edita("DBEditResponsavel", seg, "RESPONSAVEL_SEGURO", "Responsável Seguro");

    gbMercadoria = create<ui::GroupBox>("gbMercadoria", tsNotas, "Mercadoria Transportada");
    edita("DBEditVolumes", gbMercadoria, "QTDE_VOLUMES", "Quantidade");
    static_cast<ui::Edit*>(edita("DBEditEspecie", gbMercadoria, "ESPECIE", "Espécie"))->setCharCase(ui::CharCase::Upper);
    edita("DBEditPesoFatura", gbMercadoria, "PESO_FATURA", "Peso (Kg)");
    edita("DBEditM3", gbMercadoria, "M3_LITROS", "M³ / L");
    edita("DBEditTotalFatura", gbMercadoria, "TOTAL_FATURA", "Valor da Mercadoria");
    edita("DBEditUnidade", gbMercadoria, "UNIDADE_MEDIDA", "Unidade Medida");
    create<ui::Label>("lblNotas", tsNotas, "Dados Notas Fiscais Transportadas");
    grdNotas = create<ui::Grid>("grdNotas", tsNotas);
    grdNotas->setAlign(ui::Align::Client);
    // The grid shows this window's own notes source and not DS_Fretes. That also keeps it out of
    // Campo, which looks for bill controls by their data source.
    grdNotas->setDataSource(&DS_FreteCTRCNota);
    for (auto [c, t] : {std::pair{"NF_PROPRIA_DESCRICAO", "Tipo Nota"}, std::pair{"CHAVE_ACESSO_NFE", "Chave de Acesso"},
                        std::pair{"SERIE", "Série"}, std::pair{"MODELO_DESCRICAO", "Espécie"},
                        std::pair{"NUMERO_DOCUMENTO", "Documento"}, std::pair{"DATA_EMISSAO", "Data Emissão"},
                        std::pair{"VALOR_PRODUTOS", "Total Produtos"}, std::pair{"VALOR_TOTAL_NF", "Total Nota"},
                        std::pair{"CODIGO_NATUREZA_OPERACAO", "CFOP"}})
        grdNotas->addColumn(c, t);
    b_nota_adiciona = create<ui::Button>("b_nota_adiciona", tsNotas, "&Adiciona");
    b_nota_modifica = create<ui::Button>("b_nota_modifica", tsNotas, "&Modifica");
    b_nota_exclui = create<ui::Button>("b_nota_exclui", tsNotas, "&Exclui");

    Q_FreteCTRCNota.name = "Q_FreteCTRCNota";
    // The LEFT JOIN keeps notes that have no matching electronic invoice, such as those of third
    // parties. The DECODEs show anything other than 1 as TERCEIROS and any model other than '55'
    // as 'NF Modelo 1A', null included.
    Q_FreteCTRCNota.sql = {
        "/*PRG# 14960*/ SELECT FN.*, DECODE(FN.NOTA_FISCAL_PROPRIA, 1, 'PRÓPRIA', 'TERCEIROS') NF_PROPRIA_DESCRICAO,",
        "       DECODE(FN.MODELO_NF, '55', 'NFe', 'NF Modelo 1A') MODELO_DESCRICAO, NF.CHAVE_ACESSO",
        "  FROM KALDO_PEC.FRETE_CTRC_NOTA FN",
        "  LEFT JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = (SELECT NS.ID_NOTA_FISCAL FROM KALDO_MAT.NOTA_SAIDA NS",
        "       WHERE NS.SEQUENCIAL_NOTA_SAIDA = FN.SEQUENCIAL_NOTA_SAIDA)",
        " WHERE FN.ID_FRETE_CTRC = :ID_FRETE_CTRC ORDER BY FN.ID_FRETE_CTRC_NOTA"};
    // Posted notes stay in the cache, and the statements of UpdFreteCTRCNota run when the cached
    // updates are applied.
    Q_FreteCTRCNota.setCachedUpdates(true);
    {
        // The columns written to the notes table. The descriptions and CHAVE_ACESSO come from the
        // SELECT alone and must stay out; a new stored column has to be added here or it will not
        // be saved.
        static const char* const colunas[] = {
            "ID_FRETE_CTRC_NOTA", "ID_FRETE_CTRC", "MODELO_NF", "NOTA_FISCAL_PROPRIA", "SEQUENCIAL_NOTA_SAIDA", "SERIE",
            "NUMERO_DOCUMENTO", "DATA_EMISSAO", "CODIGO_NATUREZA_OPERACAO", "BASE_CALCULO_ICMS", "VALOR_ICMS",
            "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "VALOR_PRODUTOS", "VALOR_TOTAL_NF", "CHAVE_ACESSO_NFE"};
        // The loop builds three lists from the one array. After the first two columns cols is
        // "ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC", valores is ":ID_FRETE_CTRC_NOTA, :ID_FRETE_CTRC"
        // and sets is "ID_FRETE_CTRC = :ID_FRETE_CTRC". The key is left out of sets because an
        // UPDATE finds the row by it and does not change it.
        std::string cols, valores, sets;
        for (std::string n : colunas) {
            cols += (cols.empty() ? "" : ", ") + n;
            valores += (valores.empty() ? ":" : ", :") + n;
            if (n != "ID_FRETE_CTRC_NOTA") sets += (sets.empty() ? "" : ", ") + n + " = :" + n;
        }
        UpdFreteCTRCNota.name = "UpdFreteCTRCNota";
        UpdFreteCTRCNota.insertSql = {"INSERT INTO KALDO_PEC.FRETE_CTRC_NOTA (" + cols + ") VALUES (" + valores + ")"};
        UpdFreteCTRCNota.modifySql = {"UPDATE KALDO_PEC.FRETE_CTRC_NOTA SET " + sets,
                                      " WHERE ID_FRETE_CTRC_NOTA = :OLD_ID_FRETE_CTRC_NOTA"};
        UpdFreteCTRCNota.deleteSql = {"DELETE FROM KALDO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC_NOTA = :OLD_ID_FRETE_CTRC_NOTA"};
    }
    Q_FreteCTRCNota.setUpdateObject(&UpdFreteCTRCNota);
    DS_FreteCTRCNota.setDataSet(&Q_FreteCTRCNota);
    // Display formats belong to the field objects, so they are set after the query opens, when the
    // fields can be found by name.
    Q_FreteCTRCNota.afterOpen = [](data::Dataset& d) {
        for (const char* c : {"BASE_CALCULO_ICMS", "VALOR_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "VALOR_PRODUTOS",
                              "VALOR_TOTAL_NF"})
            d.fieldByName(c).setDisplayFormat(",0.00");
    };
    // A new note starts as an own NFe (model 55, own note 1) and takes its key from the sequence
    // at once. Its link is the key of the current bill, so that bill must already have
    // ID_FRETE_CTRC; FormShow gives it one.
    Q_FreteCTRCNota.onNewRecord = [this](data::Dataset& d) {
        d.fieldByName("MODELO_NF").setValue(Value("55"));
        d.fieldByName("NOTA_FISCAL_PROPRIA").setValue(Value(1));
        d.fieldByName("ID_FRETE_CTRC_NOTA").setValue(Value(U_KALDO::ProximoSequencial("KALDO_PEC.SQ_FRETE_CTRC_NOTA")));
        d.fieldByName("ID_FRETE_CTRC").setValue(campo("ID_FRETE_CTRC").value());
    };
    Q_FreteCTRCNota.beforePost = [this](data::Dataset&) { Q_FreteCTRCNotaBeforePost(); };

    Q_NumeroCTRC = create<data::Query>("Q_NumeroCTRC");
    // With CONTROLA_CTRC_EMPRESA at 1 the highest number is taken from the company's own bills.
    // With 0 or null it is taken over the bills of the companies whose parameter is 0 or null, so
    // those companies share one numbering.
    Q_NumeroCTRC->sql = {
        "/*PRG# 5129*/ SELECT NVL(MAX(F.NUMERO_CTRC), 0) + 1 NUMERO FROM KALDO_PEC.FRETE_CTRC F",
        " WHERE NVL(:IDENTIFICACAO_AMBIENTE_CTE, 0) = 2",
        "   AND ((NVL(:CONTROLA_CTRC_EMPRESA, 0) = 1 AND F.CODIGO_EMPRESA = :EMPRESA)",
        "     OR (NVL(:CONTROLA_CTRC_EMPRESA, 0) = 0 AND F.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA",
        "           FROM KALDO_VEN.PARAMETROS P WHERE NVL(P.CONTROLA_CTRC_EMPRESA, 0) = 0)))",
        "UNION ALL",
        "SELECT KALDO_MAT.GERAR_NUMERO_CTE(:EMPRESA) NUMERO FROM DUAL",
        " WHERE NVL(:UTILIZA_CTE, 0) = 1 AND NVL(:IDENTIFICACAO_AMBIENTE_CTE, 0) = 1"};
    Q_SerieCTRC = create<data::Query>("Q_SerieCTRC");
    Q_SerieCTRC->sql = {"/*PRG# 5129*/ SELECT C.SERIE FROM KALDO_VEN.PARAMETROS P",
                        "  JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.CATEGORIA_FRETE_SAIDA",
                        " WHERE P.CODIGO_EMPRESA = :EMPRESA"};

    b_nota_adiciona->onClick = [this] { b_nota_adicionaClick(); };
    b_nota_modifica->onClick = [this] { b_nota_modificaClick(); };
    b_nota_exclui->onClick = [this] { b_nota_excluiClick(); };
    b_observacao_padrao->onClick = [this] { ObservacaoPadrao(); };
    b_condicoes->onClick = [this] { CondicoesEspeciais(); };
    // The memo has no entry in kBuscas, so F3 is free here to paste the standard text.
    obs->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F3) ObservacaoPadrao();
    };
    onKeyDown = [this](int& k, ui::ShiftState) {
        if (k == ui::key::F8) ObservacaoPadrao();
    };
    cbRuralRemetente->onClick = [this] { MostraPropriedade(true, true); };
    cbRuralDestinatario->onClick = [this] { MostraPropriedade(false, true); };
    btnPropRemetente->onClick = [this] { EscolhePropriedade(true); };
    btnPropDestinatario->onClick = [this] { EscolhePropriedade(false); };
    // Here the edits pass F3 on to their "..." button, since the property search depends on the
    // chosen entity and cannot be a plain kBuscas entry. The init capture copies the button
    // pointer, because the loop variable is gone by the time the key is pressed.
    for (auto [coluna, botao] : {std::pair{"ID_PROPRIEDADE_REMETENTE", btnPropRemetente},
                                 std::pair{"ID_PROPRIEDADE_DESTINATARIO", btnPropDestinatario}})
        Campo(coluna)->onKeyDown = [b = botao](int& k, ui::ShiftState) {
            if (k == ui::key::F3) b->click();
        };
    Campo("DATA_EMISSAO")->onExit = [this] { DataEmissaoExit(); };
    // F3 in a code field opens its search; a choice fills the field and runs its exit.
    for (const Busca& b : kBuscas)
        if (ui::Control* c = Campo(b.coluna))
            c->onKeyDown = [this, &b](int& k, ui::ShiftState) {
                // b is held by reference, which works because kBuscas is a static table that lives
                // as long as the program; entries of a local table would be gone when the key is
                // pressed.
                if (k == ui::key::F3) Pesquisa(b);
            };
    // One note window is built with the form and serves the add, change and delete buttons, each
    // of which hands it Q_FreteCTRCNota.
    F_Frete_CTRC_Nota = new TF_Frete_CTRC_Nota(this);
    onShow = [this] { FormShow(); };
    created();
    // Published last, when the controls exist, so that code reaching this window through
    // Lista->Detalhe can already use Campo and FocaCampo.
    Lista->Detalhe = this;
}


// Runs the search of one code field and writes the choice into the bill. It handles both a bill
// that is just being viewed and one already in edit or insert.
void TF_Fretes_CTRC_Detalhe::Pesquisa(const Busca& b) {
    TF_PesquisaGlobal2 pesquisa(this);
    pesquisa.Valores = {{"USUARIO", Value(U_KALDO::UsuarioAtual())}, {"EMPRESA", Value(Lista->Empresa())}};
    std::string sql = b.sql;
    // Only the parameters the search names are bound.
    if (sql.find(":USUARIO") == std::string::npos) pesquisa.Valores.erase(pesquisa.Valores.begin());
    // Valores starts as USUARIO first and EMPRESA last, so erasing the front and popping the back
    // each remove the right entry, even when both go. The price search names :EMPRESA alone, so
    // USUARIO is erased and one entry is left. A third entry, or another order, would break this
    // pair of lines.
    if (sql.find(":EMPRESA") == std::string::npos) pesquisa.Valores.pop_back();
    Value v = pesquisa.Open(sql, 1, 2, 3, pgWordSearch);
    // A null result means nothing was chosen; returning here keeps a viewed bill from being put
    // into edit state for no reason.
    if (v.isNull()) return;
    auto& q = Lista->Q_Fretes;
    // A field can be written only in edit or insert state, so a bill in browse state is opened for
    // editing first; one already being edited or inserted is left as it is.
    if (q.state() == data::DatasetState::Browse) q.edit();
    campo(b.coluna).setValue(v);
    // Writing the field by code does not count as leaving the edit, so the handler is called by
    // hand. Without it the captions and copied values would still belong to the old code.
    if (ui::Control* c = Campo(b.coluna); c && c->onExit) c->onExit();
}

TF_Fretes_CTRC_Detalhe::~TF_Fretes_CTRC_Detalhe() {
    // The pointer is cleared only while it still names this window, so a window that has
    // registered itself in the meantime is not unhooked.
    if (Lista && Lista->Detalhe == this) Lista->Detalhe = nullptr;
}

// Mind the case of the name: campo is the data field of the current bill, Campo is the control on
// the form bound to such a field.
data::Field& TF_Fretes_CTRC_Detalhe::campo(const char* c) const { return Lista->Q_Fretes.fieldByName(c); }

// Creates an edit bound to a bill column and returns it, so the caller can chain a handler or a
// setting. An empty titulo means no label; a null one is not allowed, as its first character is
// read. The label takes the name of the edit with "lbl" in front, as in lblDBEditPlaca.
ui::DbEdit* TF_Fretes_CTRC_Detalhe::edita(const char* nome, ui::Control* pai, const char* coluna, const char* titulo) {
    if (*titulo) create<ui::Label>(std::string("lbl") + nome, pai, titulo);
    auto* e = create<ui::DbEdit>(nome, pai);
    e->setDataSource(&Lista->DS_Fretes);
    e->setDataField(coluna);
    return e;
}

// Finds the control by walking the whole form, so it can return null and callers with an uncertain
// column must test for that. coluna has to be given in upper case, because only the control's side
// is converted.
ui::Control* TF_Fretes_CTRC_Detalhe::Campo(const std::string& coluna) const {
    ui::Control* achado = nullptr;
    ui::forEachControl(const_cast<TF_Fretes_CTRC_Detalhe*>(this), [&](ui::Control* c) {
        auto* d = dynamic_cast<ui::DataAware*>(c);
        // The data source is compared as well as the column, since names such as SERIE and
        // DATA_EMISSAO exist both in the bill and in its notes. The walk does not stop early;
        // testing achado keeps the first match.
        if (!achado && d && d->dataSource() == &Lista->DS_Fretes && rtl::upper(d->dataField()) == coluna) achado = c;
    });
    return achado;
}

void TF_Fretes_CTRC_Detalhe::FocaCampo(const std::string& coluna) {
    ui::Control* c = Campo(coluna);
    if (!c) return;
    // Climbs through the parents to the tab sheet that holds the control and shows it before
    // asking canFocus, because a control on a page that is not showing cannot take the focus.
    for (ui::Control* p = c->parent(); p; p = p->parent())
        if (auto* t = dynamic_cast<ui::TabSheet*>(p)) PageControl1->setActivePage(t);
    if (c->canFocus()) c->setFocus();
}

// Asks the database for the number of a new bill, based on the company chosen in the list and on
// its parameters. Those are set on every call, as the company may differ from the last time.
Value TF_Fretes_CTRC_Detalhe::ProximoNumero() {
    Q_NumeroCTRC->close();
    Q_NumeroCTRC->paramByName("EMPRESA").setValue(Value(Lista->Empresa()));
    for (const char* p : {"CONTROLA_CTRC_EMPRESA", "UTILIZA_CTE", "IDENTIFICACAO_AMBIENTE_CTE"})
        Q_NumeroCTRC->paramByName(p).setValue(Value(Lista->ParametroInt(p)));
    Q_NumeroCTRC->open();
    return Q_NumeroCTRC->isEmpty() || Q_NumeroCTRC->fieldByName("NUMERO").isNull() ? Value(1)
                                                                                   : Q_NumeroCTRC->fieldValue("NUMERO");
}

// With CT-e in use and the environment parameter at 1, the series is the parameters' own
// SERIE_CTE. Otherwise it comes from the company's freight category, and "U" stands in when the
// company has no such category row.
std::string TF_Fretes_CTRC_Detalhe::Serie() {
    if (Lista->ParametroInt("UTILIZA_CTE") == 1 && Lista->ParametroInt("IDENTIFICACAO_AMBIENTE_CTE") == 1)
        return Lista->Q_Parametros->fieldByName("SERIE_CTE").asString();
    Q_SerieCTRC->close();
    Q_SerieCTRC->paramByName("EMPRESA").setValue(Value(Lista->Empresa()));
    Q_SerieCTRC->open();
    return Q_SerieCTRC->isEmpty() ? "U" : Q_SerieCTRC->fieldByName("SERIE").asString();
}

// Prepares the window for the current bill. The order matters: remembered values first, then
// defaults or lookups, then what is visible, and the lock for released bills at the end.
void TF_Fretes_CTRC_Detalhe::FormShow() {
    FirstTabField = Campo("NUMERO_CTRC");
    TF_DetailGridBase::FormShow();
    AbreNotas();
    // While this is set, PrecoFreteExit leaves the toll alone, so replaying it for a stored bill
    // does not replace the saved VALOR_PEDAGIO with the one of the price table.
    InicForm = true;
    // Taken before the handlers run. For a stored bill NaturezaCargaExit then finds no difference
    // and keeps the saved CFOP instead of looking it up again.
    v_old_natureza_carga = campo("ID_NATUREZA_CARGA").value();
    PageControl1->setActivePage(tsCTRC);
    auto& q = Lista->Q_Fretes;
    bool novo = q.state() == data::DatasetState::Insert;
    if (novo) {
        // The key is drawn as soon as the window opens, so that notes can point to the bill; a
        // bill that is then abandoned leaves a gap in the sequence.
        campo("ID_FRETE_CTRC").setValue(Value(U_KALDO::ProximoSequencial("KALDO_PEC.SQ_FRETE_CTRC")));
        campo("NUMERO_CTRC").setValue(ProximoNumero());
        campo("SERIE").setValue(Value(Serie()));
        campo("DATA_EMISSAO").setValue(Value(rtl::now().dateOnly()));
        static_cast<ui::Edit*>(Campo("PLACA"))->setEditMask("lll 9a99");
        // Starting choices as stored codes: 0 selects "Pago" and 3 selects "Sebo" in the radio
        // groups.
        campo("QUEMPAGA").setValue(Value(0));
        campo("TIPO_PRECO").setValue(Value(3));
    } else {
        // Replays an exit handler only when its code is filled; null and 0 both count as empty.
        // This also keeps NaturezaCargaExit from refusing a stored bill without a cargo type while
        // the window is opening.
        auto sai = [this](const char* c, void (TF_Fretes_CTRC_Detalhe::*h)()) {
            if (campo(c).asFloat() != 0) (this->*h)();
        };
        sai("ID_ENTIDADE_REMETENTE", &TF_Fretes_CTRC_Detalhe::RemetenteExit);
        sai("ID_ENTIDADE_DESTINATARIO", &TF_Fretes_CTRC_Detalhe::DestinatarioExit);
        sai("ID_NATUREZA_CARGA", &TF_Fretes_CTRC_Detalhe::NaturezaCargaExit);
        sai("ID_CIDADE_PLACA", &TF_Fretes_CTRC_Detalhe::CidadePlacaExit);
        sai("ID_PRECO_FRETE", &TF_Fretes_CTRC_Detalhe::PrecoFreteExit);
        if (campo("ID_CIDADE_COLETA").asFloat() != 0) LocalExit("ID_CIDADE_COLETA", lblColeta);
        if (campo("ID_CIDADE_ENTREGA").asFloat() != 0) LocalExit("ID_CIDADE_ENTREGA", lblEntrega);
        // The property handlers must come after those of the entities, because they overwrite the
        // address, city, UF and document captions that the entity handlers have just set.
        if (cbRuralRemetente->checked()) sai("ID_PROPRIEDADE_REMETENTE", &TF_Fretes_CTRC_Detalhe::PropRemetenteExit);
        if (cbRuralDestinatario->checked())
            sai("ID_PROPRIEDADE_DESTINATARIO", &TF_Fretes_CTRC_Detalhe::PropDestinatarioExit);
    }
    // limpa is false here: opening the window only shows or hides the property controls and must
    // not clear a stored code.
    MostraPropriedade(true, false);
    MostraPropriedade(false, false);
    HabilitaBotoesVeiculo(campo("CODIGO_VEICULO").isNull());
    // A released bill can be looked at but not changed. tsNotas itself stays enabled, so its grid
    // can still be read; only the goods box and the three note buttons are locked there.
    bool liberado = campo("LIBERADO").asInteger() == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{tsCTRC, tsAdicionais, gbMercadoria, b_nota_adiciona,
                                                              b_nota_modifica, b_nota_exclui})
        c->setEnabled(!liberado);
}

// Reloads the notes of the current bill. It has to close first, since a new parameter value takes
// effect only when the query is opened again.
void TF_Fretes_CTRC_Detalhe::AbreNotas() {
    Q_FreteCTRCNota.close();
    Q_FreteCTRCNota.paramByName("ID_FRETE_CTRC").setValue(campo("ID_FRETE_CTRC").value());
    Q_FreteCTRCNota.open();
}

// Fills captions alone and writes no field, so it also works on a bill in browse state. An unknown
// entity blanks them. The UF caption is more than display: NaturezaCargaExit reads it as the
// origin for the CFOP lookup.
void TF_Fretes_CTRC_Detalhe::RemetenteExit() {
    auto e = U_KALDO::detail::abre({"SELECT NOME, ENDERECO || ' ' || NUMERO ENDERECO, CIDADE, UF, CPF_CNPJ, RG_INSCRICAO",
                                    "  FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :id"},
                                   {{"id", campo("ID_ENTIDADE_REMETENTE").value()}});
    auto t = [&](const char* c) { return e->isEmpty() ? std::string() : e->fieldByName(c).asString(); };
    lblRemetente->setCaption(t("NOME"));
    lblEnderecoRemetente->setCaption(t("ENDERECO"));
    lblCidadeRemetente->setCaption(t("CIDADE"));
    lblUFRemetente->setCaption(t("UF"));
    lblCPFRemetente->setCaption(t("CPF_CNPJ"));
    lblInscricaoRemetente->setCaption(t("RG_INSCRICAO"));
}

void TF_Fretes_CTRC_Detalhe::DestinatarioExit() {
    auto e = U_KALDO::detail::abre({"SELECT NOME, ENDERECO || ' ' || NUMERO ENDERECO, CIDADE, UF, CPF_CNPJ, RG_INSCRICAO,",
                                    "       TIPO_ENTIDADE FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :id"},
                                   {{"id", campo("ID_ENTIDADE_DESTINATARIO").value()}});
    auto t = [&](const char* c) { return e->isEmpty() ? std::string() : e->fieldByName(c).asString(); };
    lblDestinatario->setCaption(t("NOME"));
    auto& q = Lista->Q_Fretes;
    // The address is copied on a new bill or when the entity differs from the stored one. Leaving
    // the field unchanged in a stored bill therefore keeps an address that was typed by hand.
    bool mudou = q.state() == data::DatasetState::Insert ||
                 (q.state() == data::DatasetState::Edit &&
                  campo("ID_ENTIDADE_DESTINATARIO").oldValue() != campo("ID_ENTIDADE_DESTINATARIO").value());
    if (mudou && !e->isEmpty()) {
        campo("ENDERECO_DESTINATARIO").setValue(Value(t("ENDERECO")));
        campo("CIDADE_DESTINATARIO").setValue(Value(t("CIDADE")));
        campo("UF_DESTINATARIO").setValue(Value(t("UF")));
    }
    lblCPFDestinatario->setCaption(t("CPF_CNPJ"));
    lblInscricaoDestinatario->setCaption(t("RG_INSCRICAO"));
    // Only an entity of type "E" lets the user type over the address. An entity that is not found
    // gives an empty type, so the three edits become read-only.
    bool editavel = t("TIPO_ENTIDADE") == "E";
    for (const char* c : {"ENDERECO_DESTINATARIO", "CIDADE_DESTINATARIO", "UF_DESTINATARIO"})
        Campo(c)->setReadOnly(!editavel);
}

// Shows the property code and its button only while the box is ticked. limpa is true when the user
// clicks the box: unticking then drops the code, so no hidden property stays in the bill. In
// browse state the field cannot be written and is left alone.
void TF_Fretes_CTRC_Detalhe::MostraPropriedade(bool remetente, bool limpa) {
    ui::DbCheckBox* marca = remetente ? cbRuralRemetente : cbRuralDestinatario;
    const char* coluna = remetente ? "ID_PROPRIEDADE_REMETENTE" : "ID_PROPRIEDADE_DESTINATARIO";
    if (limpa && !marca->checked() && Lista->Q_Fretes.state() != data::DatasetState::Browse) campo(coluna).clear();
    Campo(coluna)->setVisible(marca->checked());
    (remetente ? btnPropRemetente : btnPropDestinatario)->setVisible(marca->checked());
}

void TF_Fretes_CTRC_Detalhe::EscolhePropriedade(bool remetente) {
    TF_PesquisaGlobal2 pesquisa(this);
    // Only properties of the entity already entered on that side are offered, so the entity has to
    // be filled before its property.
    pesquisa.Valores = {
        {"ENTIDADE", campo(remetente ? "ID_ENTIDADE_REMETENTE" : "ID_ENTIDADE_DESTINATARIO").value()}};
    Value v = pesquisa.Open("SELECT P.ID_PROPRIEDADE_RURAL \"Código\", P.DESCRICAO \"Propriedade\", CI.DESCRICAO \"Cidade\","
                            " CI.UF \"UF\" FROM KALDO_PEC.PROPRIEDADE_RURAL P"
                            " LEFT JOIN KALDO_FIN.CEP CEP ON CEP.CEP = P.CEP"
                            " LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = CEP.CODIGO_CIDADE"
                            " WHERE P.ID_ENTIDADE = :ENTIDADE ORDER BY P.DESCRICAO, CI.DESCRICAO",
                            1, 2, 3, pgWordSearch);
    if (v.isNull()) return;
    auto& q = Lista->Q_Fretes;
    if (q.state() == data::DatasetState::Browse) q.edit();
    campo(remetente ? "ID_PROPRIEDADE_REMETENTE" : "ID_PROPRIEDADE_DESTINATARIO").setValue(v);
    // As in Pesquisa, the exit is run by hand so that the address shown follows the property just
    // chosen.
    if (remetente) PropRemetenteExit();
    else PropDestinatarioExit();
}

// Opens the property in the list's shared query and leaves it open for the caller to read. Sender
// and recipient use the same query, so its values must be read before the next call replaces them.
// False means there is no such property.
bool TF_Fretes_CTRC_Detalhe::AbrePropriedade(const Value& id) {
    data::Query& p = *Lista->Q_PropriedadeRural;
    p.close();
    p.paramByName("ID_PROPRIEDADE").setValue(id);
    p.open();
    return !p.isEmpty();
}

// Puts the property's data over the captions of the sender, its UF included, so the CFOP lookup
// then starts from the property's state. An empty or unknown property leaves the entity's captions
// in place.
void TF_Fretes_CTRC_Detalhe::PropRemetenteExit() {
    if (!AbrePropriedade(campo("ID_PROPRIEDADE_REMETENTE").value())) return;
    data::Query& p = *Lista->Q_PropriedadeRural;
    lblEnderecoRemetente->setCaption(p.fieldByName("Propriedade").asString());
    lblCidadeRemetente->setCaption(p.fieldByName("Cidade").asString());
    lblUFRemetente->setCaption(p.fieldByName("UF").asString());
    lblCPFRemetente->setCaption(p.fieldByName("CPF").asString());
    lblInscricaoRemetente->setCaption(p.fieldByName("Inscricao").asString());
}

void TF_Fretes_CTRC_Detalhe::PropDestinatarioExit() {
    data::Field& id = campo("ID_PROPRIEDADE_DESTINATARIO");
    if (!AbrePropriedade(id.value())) return;
    data::Query& p = *Lista->Q_PropriedadeRural;
    auto& q = Lista->Q_Fretes;
    // The same rule as for the entity: a stored bill with an unchanged property keeps the address
    // saved in it. In the copy below the property's name goes into the address column.
    bool mudou = q.state() == data::DatasetState::Insert ||
                 (q.state() == data::DatasetState::Edit && id.oldValue() != id.value());
    if (mudou) {
        campo("ENDERECO_DESTINATARIO").setValue(p.fieldValue("Propriedade"));
        campo("CIDADE_DESTINATARIO").setValue(p.fieldValue("Cidade"));
        campo("UF_DESTINATARIO").setValue(p.fieldValue("UF"));
    }
    lblCPFDestinatario->setCaption(p.fieldByName("CPF").asString());
    lblInscricaoDestinatario->setCaption(p.fieldByName("Inscricao").asString());
}

void TF_Fretes_CTRC_Detalhe::NaturezaCargaExit() {
    // Compared below with the value the window opened with, not with the one at the last exit, so
    // the CFOP is looked up only when the cargo type differs from that first value.
    v_new_natureza_carga = campo("ID_NATUREZA_CARGA").value();
    if (v_new_natureza_carga.isNull())
        recusa("A Natureza da Carga é de preenchimento Obrigatório!", MsgType::Information, Campo("ID_NATUREZA_CARGA"));
    lblNatureza->setCaption(texto(valor({"SELECT DESCRICAO FROM KALDO_PEC.NATUREZA_CARGA WHERE ID_NATUREZA_CARGA = :n"},
                                        {{"n", v_new_natureza_carga}})));
    if (v_new_natureza_carga != v_old_natureza_carga)
        Frete_Natureza_Operacao(int(campo("QUEMPAGA").asInteger()), lblUFRemetente->caption(),
                                campo("UF_DESTINATARIO").asString());
}

// Proposes the CFOP for the pair of states. A missing state shows a message and returns without
// Abort, so the cargo type stays entered and only the proposal is left out.
void TF_Fretes_CTRC_Detalhe::Frete_Natureza_Operacao(int quemPaga, const std::string& ufRemetente,
                                                     const std::string& ufDestinatario) {
    // Blank text and a lone "-" both count as no state.
    auto falta = [](const std::string& uf) { return rtl::trim(uf).empty() || rtl::trim(uf) == "-"; };
    if (falta(ufRemetente)) {
        ui::messageDlg("U.F. do Remetente inexistente ou não Informado!", MsgType::Information, ui::Buttons_OK);
        return;
    }
    if (falta(ufDestinatario)) {
        ui::messageDlg("U.F. do Destinatário inexistente ou não Informado!", MsgType::Information, ui::Buttons_OK);
        return;
    }
    if (quemPaga < 0 || quemPaga > 3) {
        ui::messageDlg("Tipo de Frete(Pago/A Pagar) não Informado!", MsgType::Information, ui::Buttons_OK);
        return;
    }
    // Several rows may exist for one pair of states, and the ordering puts the lowest
    // ID_NATUREZA_OPERACAO_FRETE first. The joins drop rows whose state is not registered in
    // ESTADO. Without a match the CFOP already in the bill is kept.
    Value cfop = valor({"SELECT F.CODIGO_NATUREZA_OPERACAO FROM KALDO_VEN.NATUREZA_OPERACAO_FRETE F",
                        "  JOIN KALDO_MAT.ESTADO ER ON ER.UF = F.UF_REMETENTE",
                        "  JOIN KALDO_MAT.ESTADO ED ON ED.UF = F.UF_DESTINATARIO",
                        " WHERE F.UF_REMETENTE = :r AND F.UF_DESTINATARIO = :d ORDER BY F.ID_NATUREZA_OPERACAO_FRETE"},
                       {{"r", Value(rtl::trim(ufRemetente))}, {"d", Value(rtl::trim(ufDestinatario))}});
    if (!cfop.isNull()) campo("CODIGO_NATUREZA_OPERACAO").setValue(cfop);
}

void TF_Fretes_CTRC_Detalhe::PrecoFreteEnter() { v_old_id_preco_frete = campo("ID_PRECO_FRETE").value(); }

void TF_Fretes_CTRC_Detalhe::PrecoFreteExit() {
    // No price chosen: with Valor_Frete at 0, ValorFreteEnter stops calculating and the freight
    // value can be typed freely.
    if (campo("ID_PRECO_FRETE").asFloat() == 0) {
        Valor_Frete = 0;
        InicForm = false;
        return;
    }
    auto p = U_KALDO::detail::abre({"SELECT VALOR_FRETE, NVL(VALOR_PEDAGIO, 0) VALOR_PEDAGIO, COMPLEMENTO_CIDADE, TIPO_FRETE",
                                    "  FROM KALDO_PEC.PRECO_FRETE WHERE ID_PRECO_FRETE = :id AND CODIGO_EMPRESA = :e"},
                                   {{"id", campo("ID_PRECO_FRETE").value()}, {"e", Value(Lista->Empresa())}});
    // A price belongs to one company, so a code of another company is refused like an unknown one.
    // The field is cleared before recusa, because nothing after that call would run.
    if (p->isEmpty()) {
        campo("ID_PRECO_FRETE").clear();
        recusa("Código preço frete inválido", MsgType::Error, Campo("ID_PRECO_FRETE"));
    }
    Valor_Frete = p->fieldByName("VALOR_FRETE").asFloat();
    lblPrecoFrete->setCaption(p->fieldByName("COMPLEMENTO_CIDADE").asString());
    lblValorTonelada->setCaption("Valor / Tonelada " + rtl::formatFloat("###,##0.00", Valor_Frete));
    campo("TIPO_PRECO").setValue(p->fieldValue("TIPO_FRETE"));
    // The price's toll replaces the typed one only when the code changed since the edit was
    // entered. During FormShow nobody entered the edit, so the remembered code says nothing about
    // a change, and InicForm does the blocking.
    if (!InicForm && campo("ID_PRECO_FRETE").value() != v_old_id_preco_frete)
        campo("VALOR_PEDAGIO").setValue(p->fieldValue("VALOR_PEDAGIO"));
    // Moving to the freight value brings in ValorFreteEnter, which needs the Valor_Frete set
    // above; the total is worked out after that.
    if (auto* c = Campo("VALOR_SUBTOTAL"); c && c->canFocus()) c->setFocus();
    Calcula_Total();
    InicForm = false;   // an abandoned exit leaves it as it was
}

// With both a price and a weight present the value is calculated again on each entry, replacing
// what was typed there. If either is missing, the typed value stays.
void TF_Fretes_CTRC_Detalhe::ValorFreteEnter() {
    double peso = campo("PESO_FRETE").asFloat();
    if (Valor_Frete > 0 && peso > 0) campo("VALOR_SUBTOTAL").setValue(Value(frete::valorFrete(peso, Valor_Frete)));
}

// Works out the ICMS base and the total from the components. It returns in browse state, where the
// fields cannot be written, so handlers may call it without checking the state.
void TF_Fretes_CTRC_Detalhe::Calcula_Total() {
    if (Lista->Q_Fretes.state() == data::DatasetState::Browse) return;
    // The values are given by position, so their order must match the members of
    // frete::Composicao: freight, Sec/Cat, expenses, toll, others, ICMS. A swapped pair would
    // still compile.
    frete::Composicao c{campo("VALOR_SUBTOTAL").asFloat(), campo("VALOR_SEC_CAT").asFloat(),
                        campo("VALOR_DESPESAS").asFloat(), campo("VALOR_PEDAGIO").asFloat(),
                        campo("VALOR_OUTROS").asFloat(),   campo("VALOR_ICMS").asFloat()};
    campo("BASE_CALCULO").setValue(Value(frete::baseCalculo(c)));
    campo("VALOR_TOTAL").setValue(Value(frete::valorTotal(c, Lista->ParametroInt("ICMS_PAGO_TOMADOR") != 0)));
}

void TF_Fretes_CTRC_Detalhe::AliquotaExit() {
    if (campo("BASE_CALCULO").isNull() || campo("ALIQUOTA").isNull()) return;
    double base = campo("BASE_CALCULO").asFloat(), aliquota = campo("ALIQUOTA").asFloat();
    // A base of 1000.00 at 12 gives 1000 * 12 / 100 = 120.00. A null or zero base or rate leaves
    // VALOR_ICMS as it was, so an amount typed by hand is kept.
    if (base != 0 && aliquota != 0) campo("VALOR_ICMS").setValue(Value(base * aliquota / 100.0));
}

// The reduction rate can be typed only when the tax situation has a reduction type other than 0.
// The field's value is not touched, only whether it can be edited and its colour.
void TF_Fretes_CTRC_Detalhe::SituacaoIcmsExit() {
    bool reducao = !valor({"SELECT 1 FROM KALDO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :s",
                           "   AND NVL(CODIGO_TIPO_REDUCAO, 0) <> 0"},
                          {{"s", campo("SITUACAO_TRIBUTACAO_ICMS").value()}})
                        .isNull();
    ui::Control* c = Campo("ALIQUOTA_REDUCAO");
    c->setEnabled(reducao);
    c->setColor(reducao ? ui::clWindow : ui::clBtnFace);
}

// Marca, plate, UF and trailer can be typed only when no registered vehicle is given; with one
// they come from its record. The plate's city is not copied from the vehicle, so it stays open in
// both cases.
void TF_Fretes_CTRC_Detalhe::HabilitaBotoesVeiculo(bool habilita) {
    for (const char* c : {"MARCA_VEICULO", "PLACA", "UF_PLACA_V", "PLACA_CARRETA"}) {
        Campo(c)->setEnabled(habilita);
        Campo(c)->setColor(habilita ? ui::clWindow : ui::clInactiveBorder);
    }
    Campo("ID_CIDADE_PLACA")->setEnabled(true);
}

void TF_Fretes_CTRC_Detalhe::VeiculoExit() {
    if (campo("CODIGO_VEICULO").isNull()) {
        HabilitaBotoesVeiculo(true);
        return;
    }
    Value descricao = valor({"SELECT SUBSTR(KALDO_FRO.DESCRICAO_EQUIPAMENTO(:v), 1, 30) FROM DUAL"},
                            {{"v", campo("CODIGO_VEICULO").value()}});
    if (descricao.isNull()) {
        // The fields are opened before recusa, as it throws; the user can then clear the code and
        // type the vehicle's data by hand.
        HabilitaBotoesVeiculo(true);
        recusa("O veículo informado não existe cadastrado no módulo patrimonial!", MsgType::Error,
               Campo("CODIGO_VEICULO"));
    }
    campo("DESCRICAO_VEICULO").setValue(descricao);
    auto eq = U_KALDO::detail::abre({"SELECT SUBSTR(M.DESCRICAO, 1, 15) MARCA, E.NUMERO_PLACA, E.UF_PLACA, E.PLACA_CARRETA",
                                     "  FROM KALDO_FRO.EQUIPAMENTO E LEFT JOIN KALDO_FRO.MARCA M ON M.CODIGO_MARCA = E.CODIGO_MARCA",
                                     " WHERE E.CODIGO_EQUIPAMENTO = :v"},
                                    {{"v", campo("CODIGO_VEICULO").value()}});
    if (!eq->isEmpty()) {
        campo("MARCA_VEICULO").setValue(eq->fieldValue("MARCA"));
        campo("PLACA").setValue(eq->fieldValue("NUMERO_PLACA"));
        campo("UF_PLACA_V").setValue(eq->fieldValue("UF_PLACA"));
        campo("PLACA_CARRETA").setValue(eq->fieldValue("PLACA_CARRETA"));
    }
    HabilitaBotoesVeiculo(false);
    if (auto* c = Campo("ID_CIDADE_PLACA"); c && c->canFocus()) c->setFocus();
}

void TF_Fretes_CTRC_Detalhe::UfPlacaExit() {
    // An empty UF is accepted, because the vehicle data may be left blank; only a filled one has
    // to exist in ESTADO.
    std::string uf = rtl::trim(campo("UF_PLACA_V").asString());
    if (uf.empty()) return;
    if (valor({"SELECT 1 FROM KALDO_MAT.ESTADO WHERE UF = :u"}, {{"u", Value(uf)}}).isNull())
        recusa("Unidade de Federação não localizada! Verifique se foi informada corretamente.", MsgType::Information,
               Campo("UF_PLACA_V"));
}

// Writes only the caption, in the form "Santos - SP", and blanks it for an unknown city, so it can
// run in any dataset state.
void TF_Fretes_CTRC_Detalhe::CidadePlacaExit() {
    auto c = U_KALDO::detail::abre({"SELECT DESCRICAO, UF FROM KALDO_FIN.CIDADE WHERE ID_CIDADE = :c"},
                                   {{"c", campo("ID_CIDADE_PLACA").value()}});
    lblCidadePlaca->setCaption(c->isEmpty() ? "" : c->fieldByName("DESCRICAO").asString() + " - " +
                                                       c->fieldByName("UF").asString());
}

// Unlike the sender's, the consignee's data is stored in the bill itself, so nothing is done in
// browse state.
void TF_Fretes_CTRC_Detalhe::ConsignatarioExit() {
    data::Field& id = campo("ID_ENTIDADE_CONSIGNATARIO");
    auto e = U_KALDO::detail::abre({"SELECT NOME, ENDERECO || ' ' || NUMERO ENDERECO, CIDADE, UF, CPF_CNPJ, RG_INSCRICAO",
                                    "  FROM KALDO_VEN.ENTIDADE WHERE ID_ENTIDADE = :id"},
                                   {{"id", id.value()}});
    auto& q = Lista->Q_Fretes;
    if (q.state() == data::DatasetState::Browse) return;
    // Gives a null Value for an unknown entity, which empties the name and both documents in the
    // bill. The address is copied only for a found entity that is new to the bill, so a typed
    // address survives.
    auto t = [&](const char* c) { return e->isEmpty() ? Value() : e->fieldValue(c); };
    campo("NOME_CONSIGNATARIO").setValue(t("NOME"));
    bool mudou = q.state() == data::DatasetState::Insert || id.oldValue() != id.value();
    if (mudou && !e->isEmpty()) {
        campo("ENDERECO_CONSIGNATARIO").setValue(t("ENDERECO"));
        campo("CIDADE_CONSIGNATARIO").setValue(t("CIDADE"));
        campo("UF_CONSIGNATARIO").setValue(t("UF"));
    }
    campo("CPF_CNPJ_CONSIGNATARIO").setValue(t("CPF_CNPJ"));
    campo("RG_INSC_CONSIGNATARIO").setValue(t("RG_INSCRICAO"));
}

// Shared by the collection and delivery cities: the caller passes the column and the caption that
// belongs to it, and the two must match.
void TF_Fretes_CTRC_Detalhe::LocalExit(const char* coluna, ui::Label* rotulo) {
    auto c = U_KALDO::detail::abre({"SELECT DESCRICAO, UF FROM KALDO_FIN.CIDADE WHERE ID_CIDADE = :c"},
                                   {{"c", campo(coluna).value()}});
    rotulo->setCaption(c->isEmpty() ? "" : c->fieldByName("DESCRICAO").asString() + " - " +
                                               c->fieldByName("UF").asString());
}

// Keeps a copy of the carrier's name in the bill; an unknown or emptied code gives a null name, so
// no old name is left beside it. MotoristaExit does the same for the driver.
void TF_Fretes_CTRC_Detalhe::TransportadoraExit() {
    if (Lista->Q_Fretes.state() == data::DatasetState::Browse) return;
    campo("RAZAO_SOCIAL_TRANSPORTADORA")
        .setValue(valor({"SELECT RAZAO_SOCIAL FROM KALDO_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :t"},
                        {{"t", campo("TRANSPORTADORA").value()}}));
}

void TF_Fretes_CTRC_Detalhe::MotoristaExit() {
    if (Lista->Q_Fretes.state() == data::DatasetState::Browse) return;
    campo("NOME_MOTORISTA")
        .setValue(valor({"SELECT NOME FROM KALDO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :m"},
                        {{"m", campo("CODIGO_MOTORISTA").value()}}));
}

// Proposes the issue date as the return date only while that is empty. Moving the issue date from
// the 10th to the 12th later leaves a return date of the 10th.
void TF_Fretes_CTRC_Detalhe::DataEmissaoExit() {
    if (!campo("DATA_EMISSAO").isNull() && campo("DATA_RETORNO").isNull())
        campo("DATA_RETORNO").setValue(campo("DATA_EMISSAO").value());
}

void TF_Fretes_CTRC_Detalhe::ObservacaoPadrao() {
    std::string atual = campo("OBSERVACAO").asString();
    // The memo takes 200 characters: 92 already there plus 2 for the line break leave 106 for the
    // standard text. At 93 the paste is refused.
    if (rtl::length(atual) > 92) {
        ui::messageDlg("Não há espaço suficiente para colar a Observação padrão!!!", MsgType::Information,
                       ui::Buttons_OK);
        return;
    }
    std::string padrao = Lista->Q_Parametros->isEmpty() ? "" : Lista->Q_Parametros->fieldByName("OBSERVACAO_CTRC").asString();
    campo("OBSERVACAO").setValue(Value(atual.empty() ? padrao : atual + "\r\n" + padrao));
}

void TF_Fretes_CTRC_Detalhe::CondicoesEspeciais() {
    std::string t;
    if (campo("NOTA_PROPRIA").asInteger() == 1) {
        Value tipo = valor({"SELECT TRIM(T.DESCRICAO) FROM KALDO_MAT.NOTA_SAIDA N",
                            "  JOIN KALDO_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA",
                            "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                            "  JOIN KALDO_VEN.TIPO_CONSERVACAO T ON T.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO",
                            " WHERE N.NOTA_SAIDA = :n AND TRIM(T.DESCRICAO) IN ('RESFRIADO', 'CONGELADO')",
                            " ORDER BY TRIM(T.DESCRICAO)"},
                           {{"n", campo("NOTA_SAIDA_TRANSPORTADA").value()}});
        if (texto(tipo) == "CONGELADO") t = "MANTER CONGELADO DE -25C A -15C ";
        else if (texto(tipo) == "RESFRIADO") t = "MANTER RESFRIADO DE 0C A 5C ";
    }
    std::string atual = campo("OBSERVACAO").asString();
    campo("OBSERVACAO").setValue(Value(atual.empty() ? t : atual + "\r\n" + t));
}

void TF_Fretes_CTRC_Detalhe::b_nota_adicionaClick() {
    auto& q = Lista->Q_Fretes;
    // A bill with pending changes is saved before a note is added, so that the bill is stored
    // before a note refers to it, and is then put back into edit. If Grava throws, the note window
    // does not open.
    if (q.state() == data::DatasetState::Edit || q.state() == data::DatasetState::Insert) {
        Grava();
        Altera();
    }
    F_Frete_CTRC_Nota->NovoRegistro(Q_FreteCTRCNota);
    // Reopened whatever the outcome: the descriptions in the grid are calculated by the SELECT, so
    // a new row shows them only after a reload.
    AbreNotas();
}

void TF_Fretes_CTRC_Detalhe::b_nota_modificaClick() {
    // With no note there is no current row to hand over, so the button does nothing.
    if (Q_FreteCTRCNota.isEmpty()) return;
    F_Frete_CTRC_Nota->AlteraRegistro(Q_FreteCTRCNota);
    AbreNotas();
}

void TF_Fretes_CTRC_Detalhe::b_nota_excluiClick() {
    if (Q_FreteCTRCNota.isEmpty()) return;
    F_Frete_CTRC_Nota->ExcluiRegistro(Q_FreteCTRCNota);
    AbreNotas();
}

// Keeps the notes of one bill to a single model, and runs before each post of a note.
void TF_Fretes_CTRC_Detalhe::Q_FreteCTRCNotaBeforePost() {
    auto& d = Q_FreteCTRCNota;
    std::string modelo = d.fieldByName("MODELO_NF").asString();
    // A paper note of model 1A is always recorded as not being an own note, whatever was chosen,
    // so the onNewRecord default of 1 does not remain.
    if (modelo == "1A") d.fieldByName("NOTA_FISCAL_PROPRIA").setValue(Value(0));
    // Looks for another note of this bill with a different model. The note's own key is left out,
    // so the only note of a bill may change its model; with two notes of model 55, changing one to
    // 1A finds the other and is refused.
    auto outra = U_KALDO::detail::abre(
        {"SELECT DECODE(MODELO_NF, '55', 'NFe', 'NF Modelo 1A') MODELO_DESCRICAO FROM KALDO_PEC.FRETE_CTRC_NOTA",
         " WHERE ID_FRETE_CTRC = :f AND MODELO_NF <> :m AND ID_FRETE_CTRC_NOTA <> :n"},
        {{"f", d.fieldValue("ID_FRETE_CTRC")}, {"m", Value(modelo)}, {"n", d.fieldValue("ID_FRETE_CTRC_NOTA")}});
    if (!outra->isEmpty()) {
        ui::messageDlg("Não é possível inserir a nota com a espécie informada, pois já existe(m) nota(s) cadastras com "
                       "a espécie " +
                           outra->fieldByName("MODELO_DESCRICAO").asString() +
                           "!\rSomente é possível inserir notas com a mesma espécie.",
                       MsgType::Error, ui::Buttons_OK);
        // The exception stops the post, so the note stays open in the editor with its values and
        // the model can be corrected.
        throw rtl::Abort();
    }
}
