#include <iostream>
int main() { std::cout << "mailquill-cli\n"; return 0; }
