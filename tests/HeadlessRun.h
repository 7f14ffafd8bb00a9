/*
 * Writes the script to a file, starts the binary through the shell and waits for it, then keeps
 * its exit code and both output streams in fields. Other files the run leaves in its folder can be
 * read with text() and json() until the object is destroyed, which deletes the folder.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

// Runs the game binary headless with a script, in a fresh folder of its own.
struct HeadlessRun {
    std::filesystem::path dir;
    int exitCode = -1;
    std::string errors;  // standard error
    std::string output;  // standard output

    explicit HeadlessRun(const std::string& name) {
        dir = std::filesystem::temp_directory_path() /
              ("fc-run-" + name + "-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left. Objects alive together in
        // one process need different names, or they share a folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~HeadlessRun() { std::filesystem::remove_all(dir); }

    std::string path(const std::string& file) const { return (dir / file).string(); }

    // `script` lines may use {dir} for this run's folder.
    int run(const std::string& args, std::string script = "") {
        for (size_t at; (at = script.find("{dir}")) != std::string::npos;)
            script.replace(at, 5, dir.string());
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the binary starts.
        std::ofstream(path("script.txt")) << script;
        // The data folder stays the same for repeated calls on one object, so a second run starts
        // from what the first stored. The arguments reach the shell unquoted.
        std::string cmd = std::string(FC_BINARY) + " --headless --data-dir " + path("data") +
                          (script.empty() ? "" : " --script " + path("script.txt")) + " " + args +
                          " 2>" + path("stderr.txt") + " >" + path("stdout.txt");
        int status = std::system(cmd.c_str());
        // system() returns a wait status, from which the exit code must be extracted; an abnormal
        // end gives -1.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        errors = text("stderr.txt");
        output = text("stdout.txt");
        return exitCode;
    }

    std::string text(const std::string& file) const {
        // A file that can't be opened reads as empty text, whereas json() throws on it.
        std::ifstream in(path(file));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    nlohmann::json json(const std::string& file) const {
        std::ifstream in(path(file));
        return nlohmann::json::parse(in);
    }
};
