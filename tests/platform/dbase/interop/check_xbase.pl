#!/usr/bin/perl
# Reads a table with Perl's XBase and compares it with an expected listing
# (format: see check_dbfread.py). Prints OK or the differences.
use strict;
use warnings;
use XBase;

my ($dbf, $expected) = @ARGV;
my $table = XBase->new(name => $dbf) or die XBase->errstr;
my (@fields, @records);
open(my $in, '<', $expected) or die "$expected: $!";
while (my $line = <$in>) {
    chomp $line;
    my @p = split / /, $line, -1;
    if ($p[0] eq 'F') { push @fields, [@p[1 .. 4]]; }
    elsif ($p[0] eq 'R') { push @records, { deleted => $p[1], values => {} }; }
    elsif ($p[0] eq 'V') { $records[-1]{values}{$p[1]} = pack('H*', defined $p[2] ? $p[2] : ''); }
}
close $in;

my @problems;
my @names = $table->field_names;
my @types = $table->field_types;
my @lengths = $table->field_lengths;
my @decimals = $table->field_decimals;
my $got = join(',', map { "$names[$_] $types[$_] $lengths[$_] $decimals[$_]" } 0 .. $#names);
my $want = join(',', map { join(' ', @$_) } @fields);
push @problems, "fields $got != $want" if $got ne $want;
my %type = map { $_->[0] => $_->[1] } @fields;
my %pos = map { $names[$_] => $_ } 0 .. $#names;
my $last = $table->last_record;
push @problems, sprintf("%d records, expected %d", $last + 1, scalar @records) if $last + 1 != @records;
for my $i (0 .. $#records) {
    last if $i > $last;
    my ($deleted, @values) = $table->get_record($i);
    push @problems, "record $i: deleted $deleted" if ($deleted ? 1 : 0) != $records[$i]{deleted};
    for my $name (sort keys %{ $records[$i]{values} }) {
        my $w = $records[$i]{values}{$name};
        my $g = $values[$pos{$name}];
        my $t = $type{$name};
        my $ok;
        if ($t eq 'C') { $g = '' unless defined $g; $g =~ s/ +$//; $ok = $g eq $w; }
        elsif ($t eq 'N' || $t eq 'F') { $ok = $w eq '' ? !defined $g : (defined $g && abs($g - $w) < 1e-9); }
        elsif ($t eq 'L') { $ok = $w eq '' ? !defined $g : (defined $g && ($g ? 'T' : 'F') eq $w); }
        elsif ($t eq 'D') { $ok = ($w eq '' && !defined $g) || (defined $g && $g eq $w); }
        elsif ($t eq 'M') { $g = '' unless defined $g; $ok = $g eq $w; }
        push @problems, sprintf("record %d field %s: %s, expected %s", $i, $name,
            defined $g ? unpack('H*', substr($g, 0, 40)) : 'undef', unpack('H*', substr($w, 0, 40)))
            unless $ok;
    }
}
if (@problems) { print join("\n", @problems[0 .. ($#problems < 19 ? $#problems : 19)]), "\n"; exit 1; }
print "OK\n";
