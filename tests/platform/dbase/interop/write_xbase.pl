#!/usr/bin/perl
# Writes a dBase IV table with memo file by Perl's XBase, for reading by the
# table library: folder/PERLTAB.dbf and .dbt (lower-case extensions).
use strict;
use warnings;
use XBase;

my ($folder) = @ARGV;
my $table = XBase->create(name => "$folder/PERLTAB", version => 0x8B,
    field_names => [qw(NAME NR WERT AKTIV DATUM NOTIZ)],
    field_types => [qw(C N N L D M)],
    field_lengths => [20, 6, 8, 1, 8, 10],
    field_decimals => [0, 0, 3, 0, 0, 0]) or die XBase->errstr;
my $binary = join('', map { chr($_) } 0 .. 255) x 3;
$table->set_record(0, "M\xfcller & S\xf6hne", 3, 1.25, 1, '20240131', "eine Notiz mit \xe4") or die $table->errstr;
$table->set_record(1, 'Beta', -7, undef, 0, undef, $binary) or die $table->errstr;
$table->set_record(2, 'weg', 1, 2.5, undef, '19991231', 'x' x 1000) or die $table->errstr;
$table->delete_record(2) or die $table->errstr;
$table->set_record(3, 'Delta', 42, -0.125, 1, '20000229', '') or die $table->errstr;
$table->close;
