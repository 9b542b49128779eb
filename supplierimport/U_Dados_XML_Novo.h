#pragma once
// "Dados XML": the supplier document to import, an NF-e fetched from the e-document manager
// by its access key, or a CT-e from a file or found by its key in a folder. The dialog reads
// the document's layout version, creates the import form of that generation, checks an NF-e
// against the database and shows the form. It writes nothing to the database.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/Value.h"
#include "platform/files/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "purchases/ConexaoEDoc.h"

class TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo;

class TF_Dados_XML_Novo : public TF_Single_Form5 {
public:
    explicit TF_Dados_XML_Novo(ui::Component* owner);
    ~TF_Dados_XML_Novo() override;

    // Prepares the manager access for the company and shows the dialog; the missing
    // settings raise their message.
    void ImportaXML(const data::Value& CodigoEmpresa);
    void B_ImportaClick();
    // The layout version of a document ("" when none is found).
    std::string retornaVersao(const std::string& retorno);
    // Creates and binds the import form of the document's generation (by its layout version).
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* inicializaDePara(const std::string& sXML, const std::string& sEspecie);
    // Raises the server's exception reply; other texts pass.
    void validaRetorno(const std::string& retorno);
    void salvarRegistro(const std::string& valor, const std::string& campo);
    std::string carregarRegistro(const std::string& campo);
    // Moves the file of the last CT-e folder import into the backup folder.
    void moverXML();

    data::Value codEmpresa;
    std::string ServerURL, delimitador, ambiente;
    bool vAtivaModoDesenvolvedor = false;
    std::string CaminhoChaveAcesso, CaminhoChaveAcessoBackup;
    std::filesystem::path arquivoEncontrado;   // the file of the last folder import
    std::string documentoImportado;            // its text
    // The registry key's stand-in (tests point it at a file of their own).
    files::Settings Registro;

    ui::RadioGroup *RGPTIPO, *RGTipoImportacao;
    ui::Label *lblComando, *lblChaveAcesso, *lblCaminhoBackup;
    ui::Edit *edt_ChaveAcesso, *edtChaveAcesso, *edtCaminhoBackup;
    ui::Button *b_arquivo, *btnImportacaoPasta, *btnCaminhoBackup, *B_Importa;
    ui::MenuItem* Importar1;
    ui::OpenDialog* OpenDialog1;
    ui::FolderDialog* FolderDialog1;

private:
    void rdgTipoDocumentoClick();
    void RGTipoImportacaoClick();
    void mostraPasta(bool pasta);
    void edt_ChaveAcessoExit();
    void edtCaminhoBackupExit();
    void b_arquivoClick();
    void escolhePasta(ui::Edit* edit, const char* campo);
    void FormKeyDown(int& key, ui::ShiftState shift);
    void FormShow();
    bool cte() const { return RGPTIPO->itemIndex() == 1; }
    bool pasta() const { return RGTipoImportacao->itemIndex() == 1; }
    void importaCTe();
    void importaNFe();
    // The already-imported, recipient and supplier checks; false after the refusal.
    bool confereNFe(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f);
    void mostra(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* f);

    ConexaoEDoc IdHTTP1;
    std::string grupo_, cnpj_;
};

extern TF_Dados_XML_Novo* F_Dados_XML_Novo;
