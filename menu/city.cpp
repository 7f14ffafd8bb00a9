#include "menu/city.h"

void city::Start() {
    panel2->SetActive(false);
}

void city::button() {
    panel2->SetActive(true);
    panel1->SetActive(false);
}
