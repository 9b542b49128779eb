#include "host/Ligacoes.h"

#include "host/Base.h"
#include "platform/data/Links.h"
#include "platform/files/Settings.h"

namespace host {

std::vector<std::string> configuraLigacoes() {
    std::vector<std::string> recusadas;
    for (const auto& l : files::databaseLinkSettings()) {
        if (!data::validLinkName(l.name)) {
            recusadas.push_back("a ligação \"" + l.name + "\" das configurações tem um nome que os comandos não escrevem "
                                "depois de @ (só letras, números e _): ficou de fora");
            continue;
        }
        if (temSenha(l.address)) {
            recusadas.push_back("o endereço da ligação " + l.name + " traz uma senha (" + semSenha(l.address) +
                                "): a senha vai em " + l.name + ".Password da seção DatabaseLinks ou no arquivo de "
                                "senhas do PostgreSQL; a ligação ficou de fora");
            continue;
        }
        data::setDatabaseLink(l.name, l.address, l.password);
    }
    return recusadas;
}

} // namespace host
