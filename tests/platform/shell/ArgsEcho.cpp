// A child for the process tests: writes its current folder and each argument
// on a line of its own into the file named by the first argument, and ends
// with the status given by the second.

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) return 99;
    std::ofstream out(argv[1]);
    out << std::filesystem::current_path().string() << '\n';
    for (int i = 3; i < argc; ++i) out << argv[i] << '\n';
    return std::stoi(argv[2]);
}
