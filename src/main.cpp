// scambio: reads two numbers, exchanges them and prints them again.
#include <iostream>

#include "console.h"

float a, b;

void scambio()
{
    float temp = a;
    a = b;
    b = temp;
}

int main()
{
    console::prepare();
    std::cout << "a=";
    std::cin >> a;
    std::cout << "b=";
    std::cin >> b;
    scambio();
    std::cout << "Scambio avvenuto:\n";
    std::cout << "a=" << a << "\n";
    std::cout << "b=" << b << "\n";
    return 0;
}
