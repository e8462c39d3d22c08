#include "engine/core/Runtime.h"
#include "server/local/BackendLocal.h"

#include <iostream>
#include <string>

/// Signs up one account after another in the local backend of the folder given, and prints a line after each, until
/// it is killed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: local-writer FOLDER\n";
        return 2;
    }
    Engine::Runtime runtime({.PersistentDataPath = argv[1]});
    Tovaro::BackendLocal backend({"vorn-test", "Vorn"}, {});
    for (int i = 0;; ++i) {
        const std::string name = "writer" + std::to_string(i) + "-" + Tovaro::BackendLocal::GenId("n");
        const Engine::Promise<Tovaro::Session> signedUp = backend.Signup(name, "secret", name + "@example.org");
        while (signedUp.IsPending()) {
            runtime.Frame();
        }
        std::cout << name << std::endl;
    }
}
