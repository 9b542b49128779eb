#pragma once
// The NFS-e verification key dialog: some cities accept an NFS-e but do not return its key
// to the e-document manager, which then keeps the RPS as rejected. The user types the key
// read on the city's site and the dialog marks the RPS as sent in the manager's own
// database ("EdocNFSe"), after which the console asks the manager to resolve it.
#include <memory>

#include "framework/bases/U_Filtro.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"

class TF_eDocSetaChaveNFSe : public TFilter {
public:
    explicit TF_eDocSetaChaveNFSe(ui::Component* owner);

    ui::Edit *edChave, *edNFSe;
    ui::Label* lblExplicacao;
    // The connection to the manager's database: the installation's "EdocNFSe" database
    // when one is open under that name, else one logged on from the settings.
    data::Database* Database1 = nullptr;
    data::Query* Q_SetaChave;

    void B_OKClick();

    // The installation's seven-digit code that ends the protocol (setting
    // "CodigoInstalacaoNFSe" of "Software\Varquel\Brenvo", "0000000" when not set).
    static std::string codigoInstalacao();

private:
    std::unique_ptr<data::Database> propria_;
};
