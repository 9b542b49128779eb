#pragma once
// The console's previews of the manager's documents in the demo: each PDF the console opens
// is kept in the output folder under the document's name ("DANFE-", "DACTE-", "DAMDFE-" and
// the file's own name), and a preview that opens none, or a file that is no PDF, is a
// failure of the run.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Form.h"

namespace host {

class PreviasDemo {
public:
    PreviasDemo(std::string pasta, std::function<void(const std::string&)> falha);

    // On the console: every document of the tab on screen selected and "Preview" pressed;
    // `documento` names what the manager renders ("DANFE", "DACTE", "DAMDFE").
    void visualiza(ui::Form& console, const std::string& documento);
    // Runs before each preview (the host's stand-in manager learns what was authorised meanwhile).
    std::function<void()> antesDeVisualizar;
    // Every file the program opens is handed here first: kept while a preview runs.
    void aberto(const std::filesystem::path& arquivo);
    // The files kept so far.
    const std::vector<std::filesystem::path>& guardados() const { return guardados_; }

private:
    std::filesystem::path pasta_;
    std::function<void(const std::string&)> falha_;
    std::string documento_;   // while a preview runs
    std::vector<std::filesystem::path> guardados_;
};

} // namespace host
