/* The same dialogue as an experienced C programmer writes it with stdio: the peer of the
   benchmark. Its numbers are read and printed by the C library. */
#include <stdio.h>

float a, b;

void scambio(void)
{
    float temp = a;
    a = b;
    b = temp;
}

int main(void)
{
    printf("a=");
    fflush(stdout);
    scanf("%f", &a);
    printf("b=");
    fflush(stdout);
    scanf("%f", &b);
    scambio();
    printf("Scambio avvenuto:\n");
    printf("a=%g\n", a);
    printf("b=%g\n", b);
    return 0;
}
