/*
 * Lists the manifestation history of one invoice access key, newest event first, with the web
 * service's answer for the current row in a memo below the grid. Grid and memo share one data
 * source, so moving in the grid changes the memo. The constructor neither sets the key parameter
 * nor opens the query, so both must happen before there are rows to see.
 */
#include "purchases/U_HistoricoManifesto.h"

#include "platform/data/Field.h"
#include "purchases/Manifestacao.h"

TF_HistoricoManifesto::TF_HistoricoManifesto(ui::Component* owner) : TF_DetailGrid5(owner) {
    setCaption("Histórico de Manifestação do Destinatário");
    setName("F_HistoricoManifesto");
    setWidth(1040);
    setHeight(480);
    B_Novo->setVisible(false);
    Novo1->visible = false;
    B_Grava->setCaption("&Sincronizar");
    B_Grava->setHint("Envia Ciencia da Operação para verificar situação da nota");
    // The button gets its caption and click handler but starts hidden, so the reload below is not
    // offered to the user until something shows it.
    B_Grava->setVisible(false);
    B_Grava->onClick = [this] { B_GravaClick(); };

    Q_Historico = create<data::Query>("Q_Historico");
    // The event description is an SQL expression built by SqlDescricaoEvento and joined into the
    // SELECT. The answer is cut to 512 characters, the same limit the memo has, so the two numbers
    // belong together. Events with the same date are ordered by their id, the highest first.
    Q_Historico->sql = {"/* PRG# 1753 */ SELECT H.*, " + purchases::SqlDescricaoEvento("H.EVENTO", false) + " DESCR_EVENTO,",
                        "       SUBSTR(H.WEBSERVICE_RETORNO, 1, 512) RETORNO_WEBSERVICE",
                        "  FROM KALDO_NFE.HISTORICO_MANIFESTO H",
                        " WHERE H.CHAVE_ACESSO = :chave",
                        " ORDER BY H.DATA_EVENTO DESC, H.ID_HISTORICO_MANIFESTO DESC"};
    DS_Historico = create<data::DataSource>("DS_Historico");
    DS_Historico->setDataSet(Q_Historico);

    cxGrid1 = create<ui::Grid>("cxGrid1", this);
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1DBTableView1 = create<ui::GridView>("cxGrid1DBTableView1");
    cxGrid1->setView(cxGrid1DBTableView1);
    cxGrid1DBTableView1->setDataSource(DS_Historico);
    cxGrid1DBTableView1->readOnly = true;
    cxGrid1DBTableView1->addColumn("CHAVE_ACESSO", "Chave")->width = 330;
    cxGrid1DBTableView1->addColumn("DESCR_EVENTO", "Evento")->width = 180;
    cxGrid1DBTableView1->addColumn("DATA_EVENTO", "Data Evento")->width = 130;
    cxGrid1DBTableView1->addColumn("USUARIO", "Usuário")->width = 90;
    cxGrid1DBTableView1->addColumn("JUSTIFICATIVA", "Justificativa")->width = 240;
    // The id and the raw event code stay in the view as hidden columns, each with its field name
    // as caption.
    for (const char* oculta : {"ID_HISTORICO_MANIFESTO", "EVENTO"})
        cxGrid1DBTableView1->addColumn(oculta, oculta)->visible = false;

    gbRetorno = create<ui::GroupBox>("gbRetorno", this, "Retorno Web Service");
    gbRetorno->setAlign(ui::Align::Bottom);
    DBMemo1 = create<ui::DbMemo>("DBMemo1", gbRetorno);
    DBMemo1->setAlign(ui::Align::Client);
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaxLength(512);
    DBMemo1->setDataSource(DS_Historico);
    DBMemo1->setDataField("RETORNO_WEBSERVICE");
    // Comes last, when the query, grid and memo are all in place.
    created();
}

void TF_HistoricoManifesto::B_GravaClick() {
    // The key is saved before the query closes and then set again, so the reload shows the same
    // invoice with any events recorded since.
    chave = Q_Historico->paramByName("chave").asString();
    Q_Historico->close();
    Q_Historico->paramByName("chave").setString(chave);
    Q_Historico->open();
}
