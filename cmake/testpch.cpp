// The holder of the precompiled Qt headers that every test program reuses.
int main()
{
    return 0;
}
