// A box or dialog that would wait on the clerk while a session of the windows holds a write
// open is told, naming the window and the box; one shown before the write, after its commit,
// held off the screen or inside a transaction held on purpose passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Form.h"
#include "platform/ui/OpenWrites.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/platform/data/FakeConnection.h"

namespace {

class TF_Gravando : public ui::Form {
public:
    TF_Gravando() : ui::Form(nullptr) { B_Gravar = create<ui::Button>("B_Gravar", this, "&Gravar"); }
    ui::Button* B_Gravar;
};

class TF_Filha : public ui::Form {
public:
    TF_Filha() : ui::Form(nullptr) {}
};

class CaixaComGravacaoAberta : public ::testing::Test {
protected:
    void SetUp() override {
        auto c = std::make_unique<datatest::FakeConnection>();
        principal = c.get();
        db.attach(std::move(c));
        auto c2 = std::make_unique<datatest::FakeConnection>();
        servico = c2.get();
        edoc.attach(std::move(c2));
        ui::setOpenWriteHandler([this](const std::string& m) { ditas.push_back(m); });
        ui.acknowledgeOkBoxes();
        w.show();
    }
    void TearDown() override { ui::setOpenWriteHandler(nullptr); }

    data::Database db{"Data_Base"};
    data::Database edoc{"EdocNFSe"};
    datatest::FakeConnection* principal = nullptr;
    datatest::FakeConnection* servico = nullptr;
    std::vector<std::string> ditas;
    ui::testing::ScriptedDriver ui;
    TF_Gravando w;
};

TEST_F(CaixaComGravacaoAberta, ABoxOverAWriteOfAnySessionIsToldWithItsWindowAndText) {
    w.B_Gravar->onClick = [this] {
        principal->startTransaction();
        ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, ui::Buttons_OK);
        principal->rollback();
        servico->startTransaction();
        ui::messageDlg("Ok, chave aplicada!", ui::MsgType::Information, ui::Buttons_OK);
        servico->commit();
    };
    w.B_Gravar->click();
    ASSERT_EQ(ditas.size(), 2u);
    EXPECT_EQ(ditas[0].rfind("caixa de mensagem com gravação aberta em TF_Gravando: \"Deseja excluir registro?\"", 0), 0u)
        << ditas[0];
    EXPECT_NE(ditas[0].find("Data_Base"), std::string::npos) << ditas[0];
    EXPECT_NE(ditas[1].find("\"Ok, chave aplicada!\""), std::string::npos) << ditas[1];
    EXPECT_NE(ditas[1].find("EdocNFSe"), std::string::npos) << ditas[1];
}

TEST_F(CaixaComGravacaoAberta, EveryKindOfDialogIsChecked) {
    principal->startTransaction();
    ui.cancelInput();
    ui.cancelFile();
    ui.answerPrint();
    std::string valor;
    ui::inputQuery("Senha", "Informe", valor);
    ui::OpenDialog arquivo(nullptr);
    arquivo.title = "Abrir XML";
    arquivo.execute();
    ui::PrintDialog impressao(nullptr);
    impressao.execute();
    TF_Filha filha;
    ui.onModal<TF_Filha>([](TF_Filha& f) { f.setModalResult(ui::Result_OK); });
    filha.showModal();
    principal->rollback();
    ASSERT_EQ(ditas.size(), 4u);
    EXPECT_NE(ditas[0].find("caixa de entrada \"Senha\""), std::string::npos) << ditas[0];
    EXPECT_NE(ditas[1].find("diálogo de arquivo \"Abrir XML\""), std::string::npos) << ditas[1];
    EXPECT_NE(ditas[2].find("diálogo de impressão"), std::string::npos) << ditas[2];
    EXPECT_NE(ditas[3].find("janela modal TF_Filha"), std::string::npos) << ditas[3];
}

TEST_F(CaixaComGravacaoAberta, BoxesBeforeTheWriteAfterItsEndHeldOrInAHeldTransactionPass) {
    ui::messageDlg("Confirma a gravação?", ui::MsgType::Confirmation, ui::Buttons_OK);
    principal->startTransaction();
    {
        ui::MessageLog log(ui::MessageLog::Boxes::Held);   // recorded, never on the screen
        ui::messageDlg("Cliente bloqueado", ui::MsgType::Warning, ui::Buttons_OK);
    }
    {
        ui::BoxesInHeldTransaction porDesenho("a montagem segue em outra janela");
        ui::messageDlg("Informe o lote", ui::MsgType::Information, ui::Buttons_OK);
    }
    principal->commit();
    ui::messageDlg("Gravado com sucesso!", ui::MsgType::Information, ui::Buttons_OK);
    EXPECT_TRUE(ditas.empty()) << ditas.front();
}

} // namespace

// A modal window opened with nothing held, in which a button writes and leaves the write open:
// the window waits on the clerk again over it, and that is told as a box would be. A button
// that writes and closes the window (its caller ends the write) and a write ended inside the
// button pass.
TEST_F(CaixaComGravacaoAberta, AWriteLeftOpenByAnActionInsideAModalWindowIsTold) {
    TF_Gravando modal;
    modal.B_Gravar->onClick = [this] { principal->startTransaction(); };
    ui::Button* fecha = modal.create<ui::Button>("B_Fecha", &modal, "&Fechar");
    fecha->onClick = [&] {
        principal->startTransaction();
        modal.setModalResult(ui::Result_OK);
    };
    ui::Button* grava = modal.create<ui::Button>("B_GravaEFecha", &modal, "G&ravar e fechar");
    grava->onClick = [this] {
        principal->startTransaction();
        principal->commit();
    };
    ui.onModal<TF_Gravando>([&](TF_Gravando& f) {
        grava->click();
        EXPECT_TRUE(ditas.empty());
        f.B_Gravar->click();
        principal->rollback();
        fecha->click();
    });
    w.B_Gravar->onClick = [&] {
        modal.showModal();
        principal->rollback();
    };
    w.B_Gravar->click();
    ASSERT_EQ(ditas.size(), 1u);
    EXPECT_EQ(ditas[0].rfind("caixa de mensagem com gravação aberta em TF_Gravando: janela modal TF_Gravando depois de "
                             "\"B_Gravar\"",
                             0),
              0u)
        << ditas[0];
}
