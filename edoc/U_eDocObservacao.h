#pragma once
// "Observações": the free observation text of the first selected document, written to
// every selected document of the same kind (outgoing or incoming invoices, CT-e, MDF-e).
#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/DbControls.h"

class TF_eDoc;

class TF_eDocObservacao : public TF_DetailGrid5 {
public:
    TF_eDocObservacao(ui::Component* owner, TF_eDoc& console);

    ui::DbMemo* DBMemo1;

    void FormShow();
    void B_GravaClick();
    void gravaObservacoes();
    void gravarObservacaoEntrada(data::Query& Q_Notas);
    void gravarObservacaoSaida(data::Query& Q_Notas);
    void gravarObservacaoCTe(data::Query& Q_Notas);
    void gravarObservacaoMDFe();

private:
    // Asks about several documents, then writes the memo's text to each in one transaction.
    void grava(data::Query& Q_Notas, const char* tabela, const char* coluna, const char* chave, const char* campoChave,
               const std::string& documento);
    TF_eDoc& console_;
};
