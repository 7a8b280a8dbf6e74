import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, expect, it, vi } from 'vitest';
import { CampoCor, corValida } from './CampoCor';
import { EscolhaFormato } from './EscolhaFormato';

afterEach(cleanup);

it.each<[string, boolean]>([
  ['#4cc9f0', true],
  ['#4CC9F0', true],
  ['4cc9f0', false],
  ['#4cc9f', false],
  ['#4cc9f0a', false],
  ['#gggggg', false],
])('colour %s valid: %s', (cor, esperado) => {
  expect(corValida(cor)).toBe(esperado);
});

it('the colour text reports only complete colours, "#" added when missing', () => {
  const aoMudar = vi.fn();
  render(<CampoCor valor="#4cc9f0" aoMudar={aoMudar} />);
  const texto = screen.getByRole('textbox', { name: 'Cor da faixa (hexadecimal)' });
  fireEvent.input(texto, { target: { value: 'ff00' } });
  expect(aoMudar).not.toHaveBeenCalled();
  fireEvent.input(texto, { target: { value: 'ff0000' } });
  expect(aoMudar).toHaveBeenCalledWith('#ff0000');
});

it.each<['livre' | 'boas-vindas', string, string]>([
  ['livre', 'normal', 'Mensagem comum, sem caixa — com botões embaixo, se quiser.'],
  ['boas-vindas', 'texto', 'Uma mensagem comum, sem caixa.'],
])('format choice (%s): plain text travels as %s with its hint', (contexto, id, dica) => {
  const aoEscolher = vi.fn();
  render(<EscolhaFormato contexto={contexto} valor="componentsv2" aoEscolher={aoEscolher} />);
  expect(screen.getAllByRole('radio').map((r) => r.textContent)).toEqual([
    'Cartão (V2)',
    'Embed',
    'Só texto',
  ]);
  fireEvent.click(screen.getByRole('radio', { name: 'Só texto' }));
  expect(aoEscolher).toHaveBeenCalledWith(id);
  cleanup();
  render(<EscolhaFormato contexto={contexto} valor={id as 'normal'} aoEscolher={aoEscolher} />);
  expect(screen.getByText(dica)).toBeTruthy();
});
