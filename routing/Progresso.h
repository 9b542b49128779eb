#pragma once
// The progress panel of the route-planning window, as the writers and readers drive it.
#include <string>

namespace routing {

class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void mostra() = 0;                       // panel shown at 0 with an empty text
    virtual void esconde() = 0;
    virtual void texto(const std::string& t) = 0;
    virtual void maximo(int n) = 0;
    virtual void posicao(int n) = 0;
    virtual void atualiza() = 0;                     // lets the window repaint
};

// The panel of the route-planning window the entry point created last; a panel that shows
// nothing when there is none.
Progresso& progresso();

} // namespace routing
